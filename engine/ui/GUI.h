#pragma once
// The immediate-mode UI: behaviours draw it from OnGUI, which runs once per
// frame after rendering. Coordinates are pixels from the top-left corner of
// the screen (inside a window: of the window). Nothing is drawn headless; each
// pass keeps a list of its controls, and a button reports a click when the
// left mouse button or a touch was released over it this frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

enum class GUIControlKind { Window, Label, Button };

struct GUIControl {
    GUIControlKind kind;
    int id = 0; // window id; 0 for controls
    Rect rect;  // screen pixels from the top left
    std::string text;
    bool modal = false;
};

class GUI {
public:
    // Adds the OnGUI pass to this world's frame loop (once per world).
    static void Install();

    static Rect Window(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title);
    // A window that takes every click while it is shown.
    static Rect ModalWindow(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title);
    static void Label(const Rect& rect, std::string_view text);
    // True in the pass in which it was clicked.
    static bool Button(const Rect& rect, std::string_view text);

    // The controls of the last complete pass, in drawing order.
    static const std::vector<GUIControl>& lastPass();
    // Runs OnGUI on every active and enabled behaviour, in search order.
    static void RunPass();
};

} // namespace engine
