#pragma once
// The networked template "Shared Ball", built in code: a light ball with a
// handle that any attendee's hand may grab or pinch. Its place streams from
// its owner; a hand that takes it asks for it, holds it with its own sync off
// (the others re-enact the grab on its avatar) and streams it again once let go.
namespace engine {
class GameObject;
}

namespace SharedBallTemplate {

inline constexpr const char* kTemplateName = "Shared Ball";
inline constexpr float kRadius = 0.04f; // metres
inline constexpr float kMass = 0.2f;    // kg
inline constexpr float kDrag = 5.0f;

void Build(engine::GameObject& root);
// Registers the template with the resources.
void Install();

} // namespace SharedBallTemplate
