#include "venue/AddBoothCommand.h"

#include "core/AssetLoader.h"
#include "core/IxoSceneManager.h"
#include "core/Utilities.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/CommandSource.h"
#include "core/services/NeighbourServices.h"
#include "core/web/WebCallsUtil.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "venue/BoothVideo.h"
#include "venue/PamphletRack.h"
#include "venue/RoomDressing.h"
#include "venue/RoomLoader.h"
#include "venue/VenueLog.h"

namespace {

bool Contains(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

std::string PercentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

CommLineIn* Entry() {
    IxoSceneManager* manager = IxoSceneManager::Instance();
    if (manager && manager->mCommandLineIn) return manager->mCommandLineIn.get();
    return engine::FindObjectOfType<CommLineIn>();
}

void StandOnPlaceholder(engine::GameObject* booth, engine::GameObject* placeholder) {
    booth->transform()->SetParent(placeholder->transform(), true);
    const float y = booth->transform()->localPosition().y;
    booth->transform()->SetLocalPosition({0.0f, y, 0.0f});
    booth->transform()->SetLocalEulerAngles({});
}

} // namespace

AddBoothCommand::AddBoothCommand(std::shared_ptr<AbstractParameter> p)
    : AbstractCommand(p), mSettings(RecordAs<AddBoothParameter>(p)) {}

AddBoothCommand::~AddBoothCommand() { StopWaiting(); }

bool AddBoothCommand::IsSkipped(int n) { return (n >= 2 && n <= 8) || n == 11 || (n >= 50 && n <= 59); }

std::string AddBoothCommand::BundleUrl(int t) {
    return WebCallsUtil::webApiBase() + "Content/BoothType/" + std::to_string(t) + "/Booth_Type" + std::to_string(t) +
           ".engine3d";
}

std::string AddBoothCommand::WebPictureUrl(int n, std::string_view part) {
    return WebCallsUtil::webApiBase() + "Content/Conference/1/Booth/" + std::to_string(n) + "/" + PercentEncode(part) +
           ".png";
}

bool AddBoothCommand::TakesWebPicture(std::string_view part) {
    static const char* parts[] = {"Booth_Backdrop_Large",  "Booth_Backdrop_Small1", "Booth_Backdrop_Small2",
                                  "Booth_Backdrop_Small3", "Booth_Backdrop_Small4", "Booth_Pamphlet_Rack",
                                  "Booth_Stand",           "Booth_Stand 1",         "TV_Stand",
                                  "Booth_Pamphlet_Page1",  "Booth_Pamphlet_Page2",  "Booth_Table"};
    for (const char* known : parts)
        if (part == known) return true;
    return false;
}

int AddBoothCommand::PlaceholderNumber() const { return mSettings->Version == 1 ? mSettings->ID : mSettings->Version; }

bool AddBoothCommand::Execute() {
    if (!mSettings) return false;
    boothID = mSettings->ID;
    if (IsSkipped(boothID)) return true;
    const CommandSource* source = CommandSource::Current();
    mOrigin = source ? source->origin() : "";
    mKeepsUndoStep = !source || source->keepsUndoStep();
    mPlaceholder = Utilities::GetBooth(PlaceholderNumber());
    if (!mPlaceholder) {
        engine::Debug::LogError("AddBooth: no placeholder " + Utilities::BoothReferenceName(PlaceholderNumber()) +
                                " for Booth" + std::to_string(boothID));
        return false;
    }
    if (mSettings->BoothType == 0) {
        engine::GameObject* booth = RoomDressing::Instance("Booth_Generic", "AddBooth");
        if (!booth) return false;
        booth->name = "Booth" + std::to_string(boothID);
        StandOnPlaceholder(booth, mPlaceholder.get());
        boothParent = booth->transform();
        mAddedObject = booth;
        return true;
    }
    boothURL = BundleUrl(mSettings->BoothType);
    AssetLoader* loader = AssetLoader::Instance();
    if (!loader) {
        engine::Debug::LogError("AddBooth: there is no download cache");
        return false;
    }
    mLoader = loader;
    if (engine::GameObject* cached = loader->GetObject(boothURL, 1)) {
        Setup(cached);
        return true;
    }
    StopWaiting();
    mListener =
        loader->OnAssetBundleLoaded.AddListener([this](const std::string& url, std::shared_ptr<engine::AssetBundle>) {
            if (url == boothURL) Arrived(true);
        });
    mSelf = shared_from_this();
    mFailListener = loader->OnAssetBundleFailed.AddListener([this](const std::string& url, const std::string& error) {
        if (url != boothURL) return;
        engine::Debug::LogError("AddBooth: Booth" + std::to_string(boothID) + " is not built: its bundle failed (" +
                                error + ")");
        Arrived(false);
    });
    return true;
}

void AddBoothCommand::StopWaiting() {
    if (AssetLoader* loader = mLoader.get()) {
        if (mListener) loader->OnAssetBundleLoaded.RemoveListener(mListener);
        if (mFailListener) loader->OnAssetBundleFailed.RemoveListener(mFailListener);
    }
    mListener = mFailListener = 0;
    // Last: this may be what keeps the command alive.
    std::shared_ptr<AddBoothCommand> self = std::move(mSelf);
}

void AddBoothCommand::Arrived(bool ok) {
    std::shared_ptr<AddBoothCommand> keep = mSelf; // alive to the end of this call
    StopWaiting();
    if (!ok) return;
    if (!mPlaceholder) {
        engine::Debug::Log("AddBooth: Booth" + std::to_string(boothID) + " arrived after its hall was gone; not built");
        return;
    }
    AssetLoader* loader = mLoader.get();
    engine::GameObject* booth = loader ? loader->GetObject(boothURL, 1) : nullptr;
    if (!booth) return;
    booth->name = "LoadedBooth";
    // The booth's picture commands come from whoever issued the booth.
    std::unique_ptr<CommandSource> source;
    if (!mOrigin.empty()) source = std::make_unique<CommandSource>(mOrigin, mKeepsUndoStep);
    Setup(booth);
}

void AddBoothCommand::Setup(engine::GameObject* booth) {
    mAddedObject = booth;
    booth->name = "Booth" + std::to_string(mSettings->ID);
    StandOnPlaceholder(booth, mPlaceholder.get());
    boothID = mSettings->ID;
    boothParent = booth->transform();
    engine::Debug::Log("AddBooth: Booth" + std::to_string(boothID) + " set up from " + boothURL);
    RequestPictures(booth);
    for (engine::Transform* child : booth->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (Contains(go->name, "Booth_Backdrop") || Contains(go->name, "TV") || Contains(go->name, "Booth_Monitor"))
            continue;
        if (!go->GetComponent<engine::Collider>()) RoomDressing::MakeWall(go);
    }
    AddViewers(booth);
    AddAudioZone(booth);
}

void AddBoothCommand::RequestPictures(engine::GameObject* booth) {
    CommLineIn* entry = Entry();
    if (!entry) {
        engine::Debug::LogError("AddBooth: there is no command entry object; no pictures");
        return;
    }
    const std::string boothName = booth->name;
    const std::vector<engine::Transform*> children = booth->transform()->children();
    for (engine::Transform* child : children) {
        const std::string part = child->gameObject()->name;
        const bool local = Contains(part, "Booth_Curtains") || Contains(part, "Booth_Monitor") || part == "TV";
        if (local) {
            const std::string path = "Booth" + std::to_string(boothID) + "/" + part;
            // Part names come from the downloaded bundle: a name is one path part, inside the booth's folder.
            if (part.find_first_of("/\\") != std::string::npos || Contains(part, "..") ||
                !engine::Resources::IsSafeName(path)) {
                engine::Debug::LogError("AddBooth: refused the part name \"" + part + "\" of " + boothName);
                continue;
            }
            WebCallsUtil::AddBoothImage(*entry, "Jobsite", path, ++Utilities::uniqueID, boothName, part, 1);
        } else if (TakesWebPicture(part)) {
            WebCallsUtil::AddBoothImage(*entry, "Jobsite", WebPictureUrl(boothID, part), ++Utilities::uniqueID,
                                        boothName, part, 0);
        }
    }
}

void AddBoothCommand::AddViewers(engine::GameObject* booth) {
    struct Viewer {
        const char* part;
        std::string viewer;
        int video; // 0: the pamphlet rack
    };
    const Viewer viewers[] = {
        {"Booth_Monitor", mSettings->BoothType == 2 ? "Viewers/BoothMonitorViewer 2" : "Viewers/BoothMonitorViewer", 1},
        {"Booth_Monitor 1", "Viewers/BoothMonitorViewer 1", 2},
        {"TV", "Viewers/BoothTVViewer", 1},
        {"Booth_Pamphlet_Rack", "Viewers/PamphletViewer", 0},
    };
    for (const Viewer& v : viewers) {
        engine::GameObject* part = Utilities::SearchDownForChild(booth->transform(), v.part);
        if (!part) continue;
        if (part->transform()->childCount() == 0) {
            engine::Debug::LogWarning("AddBooth: " + std::string(v.part) + " of " + booth->name + " has no screen");
            continue;
        }
        engine::GameObject* viewer = RoomDressing::Instance(v.viewer, "AddBooth");
        if (!viewer) continue;
        if (v.video == 0) {
            if (auto* rack = viewer->GetComponent<PamphletRack>()) rack->Init(booth->name, boothID);
            Utilities::SetAtOriginOfParent(viewer->transform(), part->transform()->GetChild(0));
            viewer->transform()->SetParent(part->transform()->parent(), true);
            continue;
        }
        Utilities::SetAtOriginOfParent(viewer->transform(), part->transform()->GetChild(0));
        engine::GameObject* zone = RoomDressing::Instance("Viewers/BoothTriggerZone", "AddBooth");
        if (!zone) continue;
        Utilities::SetAtOriginOfParent(zone->transform(), booth->transform());
        zone->transform()->SetParent(viewer->transform(), true);
        BoothVideo* video = zone->transform()->childCount() > 0
                                ? zone->transform()->GetChild(0)->gameObject()->GetComponent<BoothVideo>()
                                : nullptr;
        engine::GameObject* screen =
            viewer->transform()->childCount() > 0 ? viewer->transform()->GetChild(0)->gameObject() : nullptr;
        if (video) video->Init(boothID, v.video, screen);
    }
}

void AddBoothCommand::AddAudioZone(engine::GameObject* booth) {
    if (boothID > kHighestVoiceBooth) {
        engine::Debug::LogWarning("AddBooth: Booth" + std::to_string(boothID) +
                                  " gets no voice zone: its group would wrap onto another booth's");
        return;
    }
    engine::GameObject* zone = RoomDressing::Instance("BoothAudioZone", "AddBooth");
    if (!zone) return;
    Utilities::SetAtOriginOfParent(zone->transform(), booth->transform());
    IInterestGroupTrigger* trigger = nullptr;
    if (zone->transform()->childCount() > 0)
        for (const auto& c : zone->transform()->GetChild(0)->gameObject()->components())
            if ((trigger = dynamic_cast<IInterestGroupTrigger*>(c.get()))) break;
    if (!trigger) {
        VenueLog::MissingOnce("InterestGroupTrigger", "booth voice zones");
        return;
    }
    trigger->Init(static_cast<uint8_t>(100 + boothID), true);
}

void AddBoothCommand::Undo() {
    StopWaiting();
    if (mAddedObject) engine::Object::Destroy(mAddedObject.get());
    mAddedObject = nullptr;
}
