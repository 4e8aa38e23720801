#pragma once
// Feeds the collider mouse events (OnMouseDown, OnMouseUpAsButton…) from the
// mouse: a ray through the main camera at the mouse position and the left
// button. Installed once per process; it reads whatever world is current.
namespace engine {

struct ColliderPointer {
    static void Install();
};

} // namespace engine
