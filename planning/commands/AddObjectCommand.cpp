/*
 * Turns an object record into a scene object through the factory, at once or after a wait. When a
 * custom model yields nothing, Execute subscribes to the asset loader and lists the record as
 * pending; the loaded report for its URL then runs the factory a second time. Execute returns true
 * on every path, so AddedObject and IsWaiting tell what really happened. Undo works in both
 * states, waiting or made.
 */
#include "planning/commands/AddObjectCommand.h"

#include "core/AssetLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "planning/factory/LiftObjectFactory.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/AbstractObjectLogic.h"
#include "planning/objects/CustomObjectLogic.h"
#include "planning/records/CustomSettingsParameter.h"

AddObjectCommand::AddObjectCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mParams(RecordAs<BaseObjectSettingsParameter>(aParams)) {}

// The listeners capture this, so they must be removed before the command is gone, or a later
// bundle report would call into a destroyed object.
AddObjectCommand::~AddObjectCommand() { Unsubscribe(); }

// The second test overrides the first: a "Text" record directly under "Jobsite" that also has
// IgnoreCollisions ends up tagged "IgnoreCollisions". If neither applies, the tag stays as the
// factory left it.
void AddObjectCommand::Tag(engine::GameObject* object) const {
    if (mParams->Parent == "Jobsite" && mParams->Type == "Text") object->tag = "Text";
    if (mParams->IgnoreCollisions) object->tag = "IgnoreCollisions";
}

bool AddObjectCommand::Execute() {
    if (!mParams) {
        if (auto* pending = dynamic_cast<const PendingParameter*>(mParameters.get()))
            engine::Debug::LogWarning("AddObject: " + pending->ClassType + " is not built yet; nothing done.");
        else
            engine::Debug::LogError("AddObject: the record is not an object record; nothing made.");
        return true;
    }
    const std::string& recordClass = mParams->GetRecordClass().name();
    // Asked before the factory is looked up, so an unsupported class gives a warning and not the
    // error about a missing factory.
    if (LiftObjectFactory::IsNotBuiltYet(recordClass)) {
        engine::Debug::LogWarning("AddObject: " + recordClass + " is not built yet; nothing done.");
        return true;
    }
    LiftObjectFactory* factory = LiftObjectFactory::Instance();
    if (!factory) {
        engine::Debug::LogError("AddObject: no object factory in the scene; nothing made.");
        return true;
    }
    mAddedObject = factory->CreateObject(mParams);
    if (engine::GameObject* object = mAddedObject.get()) {
        Tag(object);
        return true;
    }
    // A model whose bundle is on its way; a record without a creator makes nothing.
    if (dynamic_cast<CustomSettingsParameter*>(mParams.get())) {
        Subscribe();
        if (Jobsite* jobsite = Jobsite::Instance()) jobsite->RegisterPendingModel(mParams);
    }
    return true;
}

void AddObjectCommand::Subscribe() {
    AssetLoader* loader = AssetLoader::Instance();
    // A non-zero id means a wait is already running; a second pair of listeners would overwrite
    // the stored ids, and the first pair could no longer be removed.
    if (!loader || mLoadedListener) return;
    mLoader = loader;
    mLoadedListener = loader->OnAssetBundleLoaded.AddListener(
        [this](const std::string& url, std::shared_ptr<engine::AssetBundle> bundle) { OnBundleLoaded(url, bundle); });
    mFailedListener = loader->OnAssetBundleFailed.AddListener(
        [this](const std::string& url, const std::string& error) { OnBundleFailed(url, error); });
}

void AddObjectCommand::Unsubscribe() {
    if (AssetLoader* loader = mLoader.get()) {
        loader->OnAssetBundleLoaded.RemoveListener(mLoadedListener);
        loader->OnAssetBundleFailed.RemoveListener(mFailedListener);
    }
    // Zero ids make IsWaiting false and let a redo subscribe again; this happens even when the
    // loader no longer exists.
    mLoadedListener = mFailedListener = 0;
    mLoader.reset();
}

void AddObjectCommand::OnBundleLoaded(const std::string& aUrl, std::shared_ptr<engine::AssetBundle>) {
    auto record = std::dynamic_pointer_cast<CustomSettingsParameter>(mParams);
    // The loader's events carry reports for other bundles too; those are ignored and the wait goes
    // on.
    if (!record || aUrl != record->URL) return;
    // The wait ends before the factory runs, so a further report for the same URL cannot make a
    // second model.
    Unsubscribe();
    // The factory's creator again, now that the cache holds the bundle (a crane model gets its own logic).
    LiftObjectFactory* factory = LiftObjectFactory::Instance();
    engine::GameObject* model = factory ? factory->CreateObject(mParams) : nullptr;
    if (!model) {
        engine::Debug::LogError("AddObject: model " + record->URL +
                                " could not be loaded: the bundle has no main object");
        return;
    }
    Tag(model);
    mAddedObject = model;
    // The model now exists, so the record leaves the pending list it entered in Execute.
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->UnregisterPendingModel(mParams.get());
}

void AddObjectCommand::OnBundleFailed(const std::string& aUrl, const std::string& aError) {
    auto record = std::dynamic_pointer_cast<CustomSettingsParameter>(mParams);
    if (!record || aUrl != record->URL) return;
    Unsubscribe();
    // The record stays in the plan without its model.
    engine::Debug::LogError("AddObject: model " + record->URL + " could not be loaded: " + aError);
}

void AddObjectCommand::Undo() {
    Unsubscribe();
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->UnregisterPendingModel(mParams.get());
    engine::GameObject* object = mAddedObject.get();
    // A command that was still waiting, or that made nothing, is fully undone at this point.
    if (!object) return;
    // Out of the registry first, so a redo in the same frame registers its new copy.
    for (AbstractObjectLogic* logic : object->GetComponentsInChildren<AbstractObjectLogic>(true))
        logic->ObjectDestroyed();
    engine::Object::Destroy(object);
    mAddedObject.reset();
}
