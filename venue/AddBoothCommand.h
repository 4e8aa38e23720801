#pragma once
// Builds one sponsor booth on its hall placeholder. Type 0 is the generic
// booth from the resources, only placed; any other type is a downloaded
// bundle that, once it stands, asks for one picture per part, gets walls,
// video and pamphlet viewers and a voice zone of its own.
//
// A booth waiting for its bundle ends the wait when the bundle fails (logged)
// and is not instanced when its hall is gone by then. Undo removes the booth
// and cancels a pending wait.
#include <memory>
#include <string>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "venue/VenueParameters.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class AssetLoader;

class AddBoothCommand : public AbstractCommand, public std::enable_shared_from_this<AddBoothCommand> {
public:
    // Voice groups are 100 + ID in one byte: above this they would wrap onto another booth's group.
    static constexpr int kHighestVoiceBooth = 155;

    explicit AddBoothCommand(std::shared_ptr<AbstractParameter> p);
    ~AddBoothCommand() override;
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddBoothCommand"; }

    static bool IsSkipped(int boothNumber);
    // host + "Content/BoothType/" + t + "/Booth_Type" + t + ".engine3d"
    static std::string BundleUrl(int boothType);
    // host + "Content/Conference/1/Booth/" + n + "/" + part (percent-encoded) + ".png"
    static std::string WebPictureUrl(int boothNumber, std::string_view part);
    // The 12 parts that take web pictures.
    static bool TakesWebPicture(std::string_view part);
    bool isWaiting() const { return mListener != 0; }

    std::shared_ptr<AddBoothParameter> mSettings;
    engine::Ref<engine::GameObject> mAddedObject;
    int boothID = 0;
    engine::Ref<engine::Transform> boothParent;
    std::string boothURL;

private:
    int PlaceholderNumber() const;
    void Setup(engine::GameObject* booth);
    void RequestPictures(engine::GameObject* booth);
    void AddViewers(engine::GameObject* booth);
    void AddAudioZone(engine::GameObject* booth);
    void StopWaiting();
    void Arrived(bool ok);

    engine::Ref<AssetLoader> mLoader;
    engine::Ref<engine::GameObject> mPlaceholder;
    int mListener = 0;
    int mFailListener = 0;
    std::string mOrigin;
    bool mKeepsUndoStep = true;
    // Held while the bundle is awaited, so a command kept by nobody else can finish.
    std::shared_ptr<AddBoothCommand> mSelf;
};
