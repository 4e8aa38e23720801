#pragma once
// The command entry object: one operation per keyword, named exactly like the
// keyword, each taking one JSON text. The hosting page reaches them by name;
// room loaders and command lists call the same operations.
#include <string>
#include <string_view>

#include "core/commands/Commander.h"
#include "core/commands/Keywords.h"
#include "engine/core/Behaviour.h"

class CommLineIn : public engine::Behaviour {
    VQ_TYPE(CommLineIn, engine::Behaviour)

public:
    // Takes the commander and readies the JSON utility once.
    void Start() override;
    void OnDestroy() override;

#define VQ_KEYWORD_METHOD(name)                                                                                        \
    void name(const std::string& aParams) { RunKeyword(#name, aParams); }
    VQ_COMMAND_KEYWORDS(VQ_KEYWORD_METHOD)
#undef VQ_KEYWORD_METHOD

    // The keyword's route; unknown keywords are logged.
    void RunKeyword(std::string_view keyword, std::string_view aParams);

    Commander* commander() const { return mCommander.get(); }
    // The entry object whose keyword operation is running now (for direct routes); null otherwise.
    static CommLineIn* Running();

    // Command lists (CommandLists.h).
    void SearchForFile();
    void SignInAndWatchQuandor();
    void ReloadQuandor();
    void LoadFromFile();
    // Posting of call texts (WebPosts.h).
    void SendFileData(const std::string& cmdData);
    void SendFileDataToTiralo(const std::string& cmdData, const std::string& url);
    // Booth layouts of the web API: fetched until loaded; the reply replaces the room loader's list.
    void LoadBoothLayout(const std::string& url);
    void LoadBoothData(const std::string& aParams);
    // False (logged) for a reply that is not a JSON array of layouts; the list then stays.
    bool ParseBoothData(std::string_view aParams);

    // The running site-list or booth-list routine; stopped when the entry object is destroyed.
    engine::Coroutine getRequestCo;
    // The running booth-layout fetch, kept apart so a site reload does not stop it.
    engine::Coroutine boothLayoutCo;
    bool vrSceneLoadedFromWebsite = false;
    bool boothsLoaded = false;

    static void Register(engine::TypeInfo& type);

private:
    engine::Ref<Commander> mCommander;
};
