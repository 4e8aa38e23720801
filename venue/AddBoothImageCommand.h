#pragma once
// Puts one picture on one named part of one booth: a texture from the
// resources (IsLocal 1) or an image from the web API through the download
// cache. A part whose web picture the server does not have is removed, and
// with a missing stand goes the nearer monitor, with a missing TV stand the TV.
// Undo shows the part's previous picture again and releases the new image's use.
#include <memory>
#include <string>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "venue/VenueParameters.h"

namespace engine {
class GameObject;
class Shader;
class Texture;
} // namespace engine

class AddBoothImageCommand : public AbstractCommand, public std::enable_shared_from_this<AddBoothImageCommand> {
public:
    explicit AddBoothImageCommand(std::shared_ptr<AbstractParameter> p);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddBoothImageCommand"; }

    std::shared_ptr<AddBoothImageParameter> mSettings;
    std::string mLastImage;
    engine::Ref<engine::GameObject> boothObject;

private:
    void PutLocal(engine::GameObject* booth);
    void PutWeb(engine::GameObject* booth);
    void Applied(engine::GameObject* booth, engine::GameObject* part);
    void Remember(engine::GameObject* part);

    // What the part showed before, for undo.
    bool mRemembered = false;
    std::shared_ptr<engine::Texture> mPreviousTexture;
    std::shared_ptr<engine::Shader> mPreviousShader;
    // What this command put there, for a redo without a download.
    std::shared_ptr<engine::Texture> mAppliedTexture;
    bool mUsesImage = false;
};
