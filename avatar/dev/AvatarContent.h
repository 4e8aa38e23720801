#pragma once
namespace Kardel::Dev {

// Registers the avatar layer's types and its development content (the stage
// scene, the pawn and humanoid templates, the models).
void RegisterAvatarContent();

} // namespace Kardel::Dev
