#pragma once
// Stores the planning scene under a name on the scene server and brings it
// back: the settings record and every planning object's record as one JSON
// array of texts, sent base64-encoded in a web form.
//
// A stored scene is outside input. Every element is read and checked before
// anything changes; only then is the old plan destroyed, the settings
// replaced and, once the batch's bundles have ended, the objects rebuilt
// through their keyword routes in stored order. A newer load supersedes one
// that still waits for its bundles; a save meanwhile is refused, since it
// would store the half-built plan. A scene too long to be read back is not
// saved. Saves and loads are not authenticated: that is the scene server's matter.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AssetLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class AbstractParameter;
struct IPlanningSceneStore;
struct Settings;

class SceneSerializer : public engine::Behaviour {
    VQ_TYPE(SceneSerializer, engine::Behaviour)

public:
    static constexpr const char* TYPE = "ClassType";
    static constexpr const char* kSavePath = "quandortest/scenesave.php";
    static constexpr const char* kLoadPath = "quandortest/sceneload.php";

    // The serializer created last, or null.
    static SceneSerializer* Instance();
    // The SaveScene and LoadScene keyword routes (their text is the scene name).
    static void InstallRoutes();

    void Awake() override;

    void Serialize(std::string_view aSceneName);
    void Deserialize(std::string_view aData);
    // Rebuilds the scene from a stored scene text; false (logged, nothing changed) when it does not read.
    bool DoDeserialization(std::string_view aData);
    // The stored scene text of the current scene.
    std::string SceneText();
    // The bundles the records need, each URL once with the first record's version.
    std::vector<CustomAssetInfos> BuildAssetBatch(const std::vector<std::shared_ptr<AbstractParameter>>& aCommandList);
    void DestroyCurrentJobsite();

    // A plain-http address whose host is not loopback (warned once: scenes would travel unencrypted).
    static bool IsUnencryptedRemote(std::string_view url);

    // The scene server's base address; the two paths are added to it.
    std::string sceneServerUrl;
    // The longest load reply read, in bytes (the base64 text); a save whose
    // text would encode longer is refused, so every stored scene loads back.
    static constexpr size_t kDefaultMaxSceneReplyBytes = size_t{1} << 30;
    size_t maxSceneReplyBytes = kDefaultMaxSceneReplyBytes;
    // Seconds a save's post or a load's reply may take; a long scene on a
    // slow link needs more than the client's usual 30 s.
    int sceneRequestTimeout = 300;
    // The length of the base64 text of a stored scene text of n bytes.
    static size_t EncodedSize(size_t n) { return (n + 2) / 3 * 4; }
    // True while a load waits for its bundles.
    bool IsWaitingForBundles() const { return mWaiting; }

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine SendToServer(std::string aSceneName, std::string aText);
    engine::Routine LoadOnServer(std::string aSceneName);
    std::string Address(const char* path);
    void Rebuild(int generation, const std::string& name, std::vector<std::shared_ptr<AbstractParameter>> records);
    IPlanningSceneStore* Store() const;

    int mGeneration = 0; // the latest load; older ones stop
    bool mWaiting = false;
    bool mWarnedPlain = false;
    std::string mLoadName;    // the scene being read, for the log
    std::string mWaitingName; // the scene whose bundles are awaited
};
