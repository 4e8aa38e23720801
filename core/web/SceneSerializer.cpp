/*
 * Saves the planning scene to a web server and loads it back, driven by two keyword routes. Saving
 * turns the settings and the planning records into one JSON array, which a coroutine encodes and
 * posts. Loading posts the name, decodes the reply, reads the elements, clears the old plan and
 * hands the needed bundles to the asset loader, whose callback rebuilds the objects by running
 * commands. Two members tie these steps together: the generation counter stops outdated callbacks,
 * and the waiting flag blocks saves until the rebuild.
 */
#include "core/web/SceneSerializer.h"

#include <unordered_set>

#include "core/LastCreated.h"
#include "core/MainScene.h"
#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "core/commands/CommandRoutes.h"
#include "core/commands/Commander.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/TextCodec.h"

VQ_DEFINE_TYPE(SceneSerializer)

namespace {

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The host of an "http://host[:port]/…" address; empty for any other scheme.
std::string PlainHttpHost(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (!url.starts_with(scheme)) return {};
    std::string_view rest = url.substr(scheme.size());
    rest = rest.substr(0, rest.find('/'));
    // An IPv6 host has colons of its own, so it is cut after the closing bracket and not at the
    // first colon: "[::1]:8080" gives "[::1]".
    if (rest.starts_with("[")) return std::string(rest.substr(0, rest.find(']') + 1));
    return std::string(rest.substr(0, rest.find(':')));
}

// Both routes share this wrapper and differ only in the member function and the keyword used for
// the log.
CommandRoute SceneRoute(void (SceneSerializer::*act)(std::string_view), const char* keyword) {
    CommandRoute route;
    route.kind = RouteKind::Direct;
    route.recordClass = "scene name";
    route.act = [act, keyword](std::string_view text) {
        // Looked up on each call, not when the route is made, so the routes can be installed
        // before a serializer exists and follow a newer one.
        SceneSerializer* serializer = SceneSerializer::Instance();
        if (!serializer) {
            engine::Debug::LogError(std::string(keyword) + ": no scene serializer in the scene; nothing done.");
            return;
        }
        (serializer->*act)(text);
    };
    return route;
}

} // namespace

void SceneSerializer::Register(engine::TypeInfo& type) {
    type.Field("sceneServerUrl", &SceneSerializer::sceneServerUrl);
}

SceneSerializer* SceneSerializer::Instance() { return LastCreated<SceneSerializer>::Get(); }

void SceneSerializer::Awake() { LastCreated<SceneSerializer>::Set(this); }

void SceneSerializer::InstallRoutes() {
    CommandRoutes::Set("SaveScene", SceneRoute(&SceneSerializer::Serialize, "SaveScene"));
    CommandRoutes::Set("LoadScene", SceneRoute(&SceneSerializer::Deserialize, "LoadScene"));
}

// Found anew on each use, since the jobsite object can come or go between a request and its reply.
// Callers must handle null.
IPlanningSceneStore* SceneSerializer::Store() const {
    engine::GameObject* root = engine::GameObject::Find(MainScene::kJobsiteObject);
    return root ? root->GetComponent<IPlanningSceneStore>() : nullptr;
}

bool SceneSerializer::IsUnencryptedRemote(std::string_view url) {
    const std::string host = PlainHttpHost(url);
    return !host.empty() && !IsLoopbackHost(host);
}

// Joins the base address and a path with exactly one added slash if the base lacks it. An empty
// result means that no server is set, which the callers test before they send.
std::string SceneSerializer::Address(const char* path) {
    if (sceneServerUrl.empty()) return {};
    if (IsUnencryptedRemote(sceneServerUrl) && !mWarnedPlain) {
        mWarnedPlain = true;
        engine::Debug::LogWarning("Scene server " + sceneServerUrl +
                                  " is plain http: stored scenes travel unencrypted.");
    }
    std::string url = sceneServerUrl;
    if (!url.ends_with('/')) url += '/';
    return url + path;
}

// Element 0 is the settings record even when none is current, in which case defaults are written.
// DoDeserialization relies on that position and reads planning records from element 1 on.
std::string SceneSerializer::SceneText() {
    engine::Json array = engine::Json::array();
    SettingsManager* settings = SettingsManager::Instance();
    if (settings && settings->CurrentSettings())
        array.push_back(engine::JsonRecord::Write(*settings->CurrentSettings()));
    else
        array.push_back(engine::JsonRecord::Write(Settings{}));
    if (IPlanningSceneStore* store = Store())
        for (const auto& record : store->RecordsToStore()) array.push_back(engine::JsonRecord::Write(*record));
    return array.dump();
}

// Makes the scene text at once, so the save holds the state at the time of the call and not at
// some later step of the coroutine. The checks that refuse the call also sit here, ahead of the
// coroutine.
void SceneSerializer::Serialize(std::string_view aSceneName) {
    if (aSceneName.empty()) {
        engine::Debug::LogWarning("SaveScene: no scene name; nothing saved.");
        return;
    }
    const std::string name(aSceneName);
    if (Address(kSavePath).empty()) {
        engine::Debug::LogWarning("SaveScene: no scene server address; " + name + " not saved.");
        engine::CallOutcome::Refuse();
        return;
    }
    // While bundles are awaited the old plan is already destroyed and the new one not yet built;
    // saving now would overwrite the stored scene with a nearly empty one.
    if (mWaiting) {
        engine::Debug::LogError("SaveScene: " + name + " not saved: the scene " + mWaitingName +
                                " is still loading; the stored scene is left as it was.");
        engine::CallOutcome::Refuse();
        return;
    }
    std::string text = SceneText();
    // Base64 turns every 3 bytes, or part of 3, into 4, so a 4-byte text encodes to 8. With the
    // default limit of 1073741824 bytes the longest text that passes is 805306368 bytes.
    if (EncodedSize(text.size()) > maxSceneReplyBytes) {
        engine::Debug::LogError("SaveScene: " + name + " not saved: the scene is " + std::to_string(text.size()) +
                                " bytes, " + std::to_string(EncodedSize(text.size())) + " encoded, over the " +
                                std::to_string(maxSceneReplyBytes) +
                                " bytes a load reads back; the stored scene is left as it was.");
        engine::CallOutcome::Refuse();
        return;
    }
    StartCoroutine(SendToServer(name, std::move(text)));
}

// Takes its strings by value because the coroutine goes on after the caller has returned, when
// references or views could dangle.
engine::Routine SceneSerializer::SendToServer(std::string aSceneName, std::string aText) {
    const std::string url = Address(kSavePath);
    if (url.empty()) {
        engine::Debug::LogWarning("SaveScene: no scene server address; " + aSceneName + " not saved.");
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::PostForm(
        url, {{"scenedata", engine::TextCodec::Base64Encode(aText)}, {"scenename", aSceneName}});
    // Swapping with a temporary gives the memory back, which clear() need not do; otherwise a
    // large scene would be held twice during the transfer.
    std::string().swap(aText); // the request holds the encoded form now
    request->timeout = sceneRequestTimeout;
    request->Send();
    // Suspends until the request has ended; the result may be read only after this point.
    co_yield request;
    if (request->result() != engine::HttpResult::Success)
        engine::Debug::LogError("SaveScene: " + aSceneName + " not saved: " + request->error());
    else
        engine::Debug::Log("Scene saved: " + aSceneName);
}

// The argument is the scene's name, not its content; the content arrives in LoadOnServer and goes
// to DoDeserialization.
void SceneSerializer::Deserialize(std::string_view aData) {
    if (aData.empty()) {
        engine::Debug::LogWarning("LoadScene: no scene name; nothing loaded.");
        return;
    }
    if (Address(kLoadPath).empty()) {
        engine::Debug::LogWarning("LoadScene: no scene server address; " + std::string(aData) + " not loaded.");
        engine::CallOutcome::Refuse();
        return;
    }
    StartCoroutine(LoadOnServer(std::string(aData)));
}

// A failed request or a reply that does not decode ends the load here, before the current plan is
// touched.
engine::Routine SceneSerializer::LoadOnServer(std::string aSceneName) {
    const std::string url = Address(kLoadPath);
    if (url.empty()) {
        engine::Debug::LogWarning("LoadScene: no scene server address; " + aSceneName + " not loaded.");
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::PostForm(url, {{"scenename", aSceneName}});
    // The same limit is tested in Serialize against the encoded size, so the two must stay the
    // same measure: bytes of base64 text.
    request->replyLimit = maxSceneReplyBytes;
    request->timeout = sceneRequestTimeout;
    request->Send();
    co_yield request;
    if (request->result() != engine::HttpResult::Success) {
        engine::Debug::LogError("LoadScene: " + aSceneName + " not loaded: " + request->error() + "; nothing changed.");
        co_return;
    }
    std::optional<std::string> text = engine::TextCodec::Base64Decode(request->text());
    request.reset(); // the reply can be large; the decoded text is what is needed now
    if (!text) {
        engine::Debug::LogError("LoadScene: the reply for " + aSceneName + " is not base64; nothing changed.");
        co_return;
    }
    // Set just around the call below, which has no suspension point in it, so two loads cannot mix
    // up their names. A direct call to DoDeserialization finds it empty and logs "(text)".
    mLoadName = aSceneName;
    DoDeserialization(*text);
    mLoadName.clear();
}

// Works in two phases: first it reads and checks everything, with each failure returning early,
// then it replaces the plan. True means that the text was accepted; with an asset loader present
// the objects may be built only later, in Rebuild.
bool SceneSerializer::DoDeserialization(std::string_view aData) {
    auto fail = [](const std::string& why) {
        engine::Debug::LogError("LoadScene: " + why + "; nothing changed.");
        return false;
    };
    // The element texts, decoded into one buffer; the tree is read only when
    // the quick reader gives up, for its error.
    std::unique_ptr<char[]> buffer;
    // These are views into the buffer above or into the strings of the JSON tree below, so both
    // must stay alive until the last element has been read.
    std::vector<std::string_view> elements;
    std::optional<engine::Json> json;
    if (!engine::JsonRecord::QuickReadTexts(aData, buffer, elements)) {
        std::string error;
        json = engine::JsonRecord::Parse(aData, &error);
        if (!json) return fail("the scene does not read: " + error);
        if (!json->is_array()) return fail("the scene is not a JSON array of texts");
        // Drops whatever the quick reader had collected before it gave up.
        elements.clear();
        for (const engine::Json& element : *json) {
            if (!element.is_string()) return fail("the scene is not a JSON array of texts");
            elements.push_back(element.get_ref<const std::string&>());
        }
    }
    // A valid scene has at least the settings element, and the next step reads element 0 without a
    // further check.
    if (elements.empty()) return fail("the scene is not a JSON array of texts");

    engine::JsonRead<Settings> settings = engine::JsonRecord::Read<Settings>(elements[0]);
    if (!settings.record) return fail("element 0 is no settings record: " + settings.error);
    IPlanningSceneStore* store = Store();
    if (!store) return fail("no jobsite in the scene");

    // Everything is read before anything changes.
    std::vector<std::shared_ptr<AbstractParameter>> records;
    for (size_t i = 1; i < elements.size(); ++i) {
        IPlanningSceneStore::StoredRecord stored = store->ReadStoredRecord(elements[i]);
        // An error rejects the whole scene, whereas a null record without an error is a class that
        // is not stored and is merely skipped below.
        if (!stored.error.empty())
            return fail("element " + std::to_string(i) +
                        (stored.className.empty() ? "" : " (" + stored.className + ")") +
                        " does not read: " + stored.error);
        if (!stored.record) {
            engine::Debug::LogWarning("LoadScene: element " + std::to_string(i) + " of class " + stored.className +
                                      " is not a stored scene record; skipped.");
            continue;
        }
        records.push_back(std::move(stored.record));
    }

    // Raised only after all elements have been read, so a bad scene does not cancel an earlier
    // load that still waits. If load 1 waits when load 2 gets here, the counter becomes 2 and the
    // callback of load 1 finds 1 != 2 and stops.
    const int generation = ++mGeneration; // a load still waiting for bundles stops here
    const std::string name = mLoadName.empty() ? std::string("(text)") : mLoadName;
    DestroyCurrentJobsite();
    // The old plan's steps refer to what is gone; an undo while the bundles arrive must not bring it back.
    if (Commander* commander = Commander::Instance()) commander->ClearCommands();
    std::shared_ptr<Settings> current(settings.record.release());
    if (SettingsManager* manager = SettingsManager::Instance()) manager->ChangeSettings(current);

    std::vector<CustomAssetInfos> batch = BuildAssetBatch(records);
    AssetLoader* loader = AssetLoader::Instance();
    if (!loader) {
        // Without a loader there is nothing to wait for, so the rebuild runs right away and the
        // waiting flag stays out of it.
        Rebuild(generation, name, std::move(records));
        return true;
    }
    // Set before the batch is started, so that a callback run from within that call would still
    // clear the flag afterwards and not be overwritten by it.
    mWaiting = true;
    mWaitingName = name;
    // The serializer may be destroyed while the bundles load; the callback checks this reference
    // instead of using a bare this.
    engine::Ref<SceneSerializer> self(this);
    loader->LoadAssetBatch(batch, [self, generation, name, records = std::move(records)]() mutable {
        if (SceneSerializer* serializer = self.get()) serializer->Rebuild(generation, name, std::move(records));
    });
    return true;
}

// Turns the records into commands first and runs them afterwards, in stored order, which puts
// parents ahead of their children.
void SceneSerializer::Rebuild(int generation, const std::string& name,
                              std::vector<std::shared_ptr<AbstractParameter>> records) {
    // Returns before the waiting flag is cleared, because by now that flag belongs to the newer
    // load.
    if (generation != mGeneration) return; // superseded by a later load
    // Cleared ahead of the checks below, so a rebuild that cannot go on does not block later
    // saves.
    mWaiting = false;
    IPlanningSceneStore* store = Store();
    Commander* commander = Commander::Instance();
    if (!store || !commander) {
        engine::Debug::LogError("LoadScene: no jobsite or commander; the stored objects are not added.");
        return;
    }
    AssetLoader* loader = AssetLoader::Instance();
    std::vector<std::shared_ptr<AbstractCommand>> commands;
    // Holds the URLs already reported, so a bundle shared by many records is logged once.
    std::unordered_set<std::string> missing;
    // Records of one kind come in runs: the route is looked up once per run.
    std::string keyword;
    const CommandRoute* route = nullptr;
    for (const auto& record : records) {
        // A model whose bundle did not come is added all the same: its record
        // stays in the plan (a later save writes it back) and its model is made
        // if the bundle arrives after all.
        if (std::optional<IPlanningSceneStore::Bundle> bundle = store->BundleOf(*record))
            if (loader && !loader->AlreadyLoaded(bundle->url) && missing.insert(bundle->url).second)
                engine::Debug::LogError("LoadScene: the bundle " + bundle->url +
                                        " did not load; its models are kept without it.");
        std::string next = store->RebuildKeyword(*record);
        // For the keywords AddObject, AddObject, AddCrane the routes are searched twice, not three
        // times. A keyword without a route is searched again for each record, since the pointer
        // stays null.
        if (next != keyword || !route) {
            keyword = std::move(next);
            route = CommandRoutes::Find(keyword);
        }
        // A record whose keyword has no build function is left out without a message and is not in
        // the count logged at the end.
        if (!route || !route->build) continue;
        if (std::shared_ptr<AbstractCommand> command = route->build(record, {})) commands.push_back(command);
    }
    // The load ends with both lists empty: its commands are not recorded
    // only to be dropped (ten thousand steps through a history of a thousand).
    for (const auto& command : commands) commander->ExecuteCommandWithoutStep(command);
    commander->ClearCommands();
    engine::Debug::Log("Scene loaded: " + name + " (" + std::to_string(commands.size()) + " records)");
}

// Keeps the order in which the URLs first appear. Records asking for A version 1, B version 3 and
// A version 2 give two entries: A with 1 and B with 3.
std::vector<CustomAssetInfos>
SceneSerializer::BuildAssetBatch(const std::vector<std::shared_ptr<AbstractParameter>>& aCommandList) {
    std::vector<CustomAssetInfos> batch;
    IPlanningSceneStore* store = Store();
    if (!store) return batch;
    std::unordered_set<std::string> seen;
    for (const auto& record : aCommandList)
        if (std::optional<IPlanningSceneStore::Bundle> bundle = store->BundleOf(*record))
            if (seen.insert(bundle->url).second) {
                CustomAssetInfos info;
                info.URL = bundle->url;
                info.Version = bundle->version;
                batch.push_back(std::move(info));
            }
    return batch;
}

void SceneSerializer::DestroyCurrentJobsite() {
    if (IPlanningSceneStore* store = Store()) store->DestroyCurrentJobsite();
}
