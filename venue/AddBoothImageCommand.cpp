/*
 * Finds a booth by object name and swaps the texture and shader on the material of one of its
 * parts. Execute takes the local or the web path, and both record the part's earlier look before
 * changing it, so that Undo can put it back. The web path ends in Applied, which either keeps the
 * picture under an unlit shader or removes the part. The last URL and the applied texture outlive
 * Undo, so a second Execute can show the picture again without another download.
 */
#include "venue/AddBoothImageCommand.h"

#include "core/AssetLoader.h"
#include "core/SettingsManager.h"
#include "core/Utilities.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "venue/AddBoothCommand.h"

namespace {

// Accepts a null part as well as a part without a renderer, so callers have a single null result
// to test.
std::shared_ptr<engine::Material> MaterialOf(engine::GameObject* part) {
    auto* renderer = part ? part->GetComponent<engine::Renderer>() : nullptr;
    return renderer ? renderer->material() : nullptr;
}

// A texture resource of that name, without a warning when there is none (a missing local picture is normal).
std::shared_ptr<engine::Texture2D> LocalTexture(const std::string& name) {
    if (!engine::Resources::FindFile(name, {".png", ".jpg", ".jpeg"})) return nullptr;
    return engine::Resources::Load<engine::Texture2D>(name);
}

// The shader from the settings wins; the lookup by name runs only when the settings or their
// shader are absent. An unlit shader shows a picture in its own colours, whatever the lighting of
// the hall.
std::shared_ptr<engine::Shader> Unlit() {
    SettingsManager* settings = SettingsManager::Instance();
    if (settings && settings->unlitTextured) return settings->unlitTextured;
    return engine::Shader::Find("Unlit/Texture");
}

// The same part names occur in more than one booth, so the search starts at this booth's transform
// and not at the scene. The booth must not be null.
engine::GameObject* Below(engine::GameObject* booth, std::string_view name) {
    return Utilities::SearchDownForChild(booth->transform(), name);
}

} // namespace

AddBoothImageCommand::AddBoothImageCommand(std::shared_ptr<AbstractParameter> p)
    : AbstractCommand(p), mSettings(RecordAs<AddBoothImageParameter>(p)) {}

bool AddBoothImageCommand::Execute() {
    // A missing settings record is the one case that reports failure. A missing booth, part or
    // picture still returns true.
    if (!mSettings) return false;
    // BoothID serves as an object name in a scene-wide lookup here, not as a booth number.
    engine::GameObject* booth = engine::GameObject::Find(mSettings->BoothID);
    if (!booth) return true; // nothing to dress
    // Exactly 1 selects the resources; 0, 2 or any other value goes to the web path.
    if (mSettings->IsLocal == 1)
        PutLocal(booth);
    else
        PutWeb(booth);
    return true;
}

// Has to run before the part's texture or shader changes, otherwise Undo would bring back the new
// picture. A part without a material is not recorded.
void AddBoothImageCommand::Remember(engine::GameObject* part) {
    auto material = MaterialOf(part);
    if (!material) return;
    mRemembered = true;
    mPreviousTexture = material->mainTexture();
    mPreviousShader = material->shader();
}

// Tries the picture named by URL first, then one named after the part. Only the second case
// changes the shader. When neither is found the part stays as it is, whereas the web path removes
// a part without a picture.
void AddBoothImageCommand::PutLocal(engine::GameObject* booth) {
    engine::GameObject* part = Below(booth, mSettings->BoothObjectID);
    if (!part) return;
    boothObject = part;
    auto material = MaterialOf(part);
    if (!material) return;
    Remember(part);
    // The name comes from the record and goes into a file lookup, so it is checked before the
    // search. A refused name ends the step without trying the fallback.
    if (!engine::Resources::IsSafeName(mSettings->URL)) {
        engine::Debug::LogError("AddBoothImage: refused the resource path \"" + mSettings->URL + "\"");
        return;
    }
    if (auto texture = LocalTexture(mSettings->URL)) {
        material->SetMainTexture(texture);
        mAppliedTexture = texture;
        return;
    }
    // The second monitor falls back on the first monitor's picture; the record stays as it was.
    std::string fallback = mSettings->BoothObjectID == "Booth_Monitor 1" ? "Booth_Monitor" : mSettings->BoothObjectID;
    // Here the part name becomes a resource name, so it passes the same check as URL did.
    if (!engine::Resources::IsSafeName(fallback)) return;
    if (auto texture = LocalTexture(fallback)) {
        material->SetMainTexture(texture);
        material->SetShader(Unlit());
        mAppliedTexture = texture;
    }
}

// A URL not requested before is downloaded, and Applied runs from the loader's callback. An empty
// URL, or one equal to mLastImage as on a redo, starts no download: Applied then runs at once and
// judges the texture the material has.
void AddBoothImageCommand::PutWeb(engine::GameObject* booth) {
    const std::string& name = mSettings->BoothObjectID;
    // This test comes before Remember, so a command for a part outside the list leaves nothing for
    // Undo to restore.
    if (!AddBoothCommand::TakesWebPicture(name)) {
        if (name == "Booth_Curtains" || name == "TV" || name == "Booth_Monitor" || name == "Booth_Monitor 1")
            engine::Debug::Log("AddBoothImage: " + name);
        return;
    }
    engine::GameObject* part = Below(booth, name);
    if (!part) return;
    boothObject = part;
    auto material = MaterialOf(part);
    Remember(part);
    // Booth and part can be destroyed while the download runs. The callback therefore holds Refs
    // and tests both; plain pointers would dangle.
    engine::Ref<engine::GameObject> boothRef = booth, partRef = part;
    // The callback keeps the command alive: a room's picture commands are kept by nobody else.
    std::shared_ptr<AddBoothImageCommand> self = shared_from_this();
    auto callback = [self, boothRef, partRef] {
        if (boothRef && partRef) self->Applied(boothRef.get(), partRef.get());
    };
    if (!mSettings->URL.empty() && mSettings->URL != mLastImage) {
        if (material && !material->mainTexture())
            material->SetMainTexture(std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGB24, false));
        AssetLoader* loader = AssetLoader::Instance();
        if (!loader) {
            engine::Debug::LogError("AddBoothImage: there is no download cache");
            return;
        }
        // Stored only after the loader is known to exist. Set earlier, a run without a loader
        // would make the next run take this URL for one already requested.
        mLastImage = mSettings->URL;
        // Tells Undo that this command has an image use to release.
        mUsesImage = true;
        loader->ApplyImageToTexture(mSettings->URL, part, callback);
        return;
    }
    // A redo puts back what the first run applied, without a download.
    if (material && mAppliedTexture) material->SetMainTexture(mAppliedTexture);
    callback();
}

// A texture on the material is taken as the sign that there is a picture, and it is kept for a
// redo. Otherwise the part is removed, which also happens to a part without any material.
void AddBoothImageCommand::Applied(engine::GameObject* booth, engine::GameObject* part) {
    auto material = MaterialOf(part);
    if (material && material->mainTexture()) {
        material->SetShader(Unlit());
        mAppliedTexture = material->mainTexture();
        return;
    }
    const std::string name = part->name;
    std::string removed = name;
    if (name == "Booth_Stand" || name == "Booth_Stand 1") {
        engine::GameObject* first = Below(booth, "Booth_Monitor");
        engine::GameObject* second = Below(booth, "Booth_Monitor 1");
        // With both monitors present the closer one goes with the stand: at distances 0.4 and 2.1
        // that is the first. At equal distances d1 < d2 is false and the second goes. A single
        // remaining monitor goes whatever its distance.
        engine::GameObject* nearer = second ? second : first;
        if (first && second) {
            const auto at = part->transform()->position();
            float d1 = engine::Vector3::Distance(at, first->transform()->position());
            float d2 = engine::Vector3::Distance(at, second->transform()->position());
            nearer = d1 < d2 ? first : second;
        }
        if (nearer) {
            removed += " and " + nearer->name;
            Utilities::DestroyObject(nearer);
        }
    } else if (name == "TV_Stand") {
        if (engine::GameObject* tv = Below(booth, "TV")) {
            removed += " and TV";
            Utilities::DestroyObject(tv);
        }
    }
    engine::Debug::Log("AddBoothImage: " + booth->name + " has no picture for " + name + "; removed " + removed);
    Utilities::DestroyObject(part);
}

// The image is released before the test for the part, so its use ends even when the part is gone.
// Clearing mUsesImage keeps a second Undo from releasing it twice.
void AddBoothImageCommand::Undo() {
    engine::GameObject* part = boothObject.get();
    if (mUsesImage) {
        if (AssetLoader* loader = AssetLoader::Instance()) loader->RemoveImage(mLastImage);
        mUsesImage = false;
    }
    if (!part || !mRemembered) return;
    if (auto material = MaterialOf(part)) {
        // A null previous texture is put back as well, so a part that was bare becomes bare again.
        // A null shader is not set.
        material->SetMainTexture(mPreviousTexture);
        if (mPreviousShader) material->SetShader(mPreviousShader);
    }
}
