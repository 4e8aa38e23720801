#pragma once
// Makes the object of a record through the factory. A model whose bundle is
// not cached yet waits for the cache's loaded or failed report for its URL.
// Undo cancels a wait, or takes the made object out of the registry and
// destroys it; redo makes a new one.
#include <memory>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "planning/records/BaseObjectSettingsParameter.h"

class AssetLoader;
namespace engine {
class AssetBundle;
class GameObject;
} // namespace engine

class AddObjectCommand : public AbstractCommand {
public:
    explicit AddObjectCommand(std::shared_ptr<AbstractParameter> aParams);
    ~AddObjectCommand() override;

    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddObjectCommand"; }

    engine::GameObject* AddedObject() const { return mAddedObject.get(); }
    bool IsWaiting() const { return mLoadedListener != 0; }

private:
    void OnBundleLoaded(const std::string& aUrl, std::shared_ptr<engine::AssetBundle> aBundle);
    void OnBundleFailed(const std::string& aUrl, const std::string& aError);
    void Subscribe();
    void Unsubscribe();
    void Tag(engine::GameObject* object) const;

    std::shared_ptr<BaseObjectSettingsParameter> mParams;
    engine::Ref<engine::GameObject> mAddedObject;
    engine::Ref<AssetLoader> mLoader;
    int mLoadedListener = 0;
    int mFailedListener = 0;
};
