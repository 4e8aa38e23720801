#pragma once
// The entry object's list operations: where a list's text comes from, how it
// is converted, and how it runs (see LoadFileCommand.h for the forms).
//
//   ExecuteBatch(text)          batch form, through the commander: one undo step
//   GetCommandsFromFile(json)   a LoadFileParameter's URL, through the commander
//   SearchForFile() and the two site reloads: GET of the scene's getURL, page form,
//                               a reset pass when it holds "ResetScene", run directly
//   LoadFromFile()              "data.json" in the persistent data folder, page form, run directly
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/CommandRoutes.h"

class CommLineIn;

struct CommandLists {
    static void ExecuteBatch(CommLineIn& entry, std::string_view aParams);
    static void GetCommandsFromFile(CommLineIn& entry, std::string_view aParams);
    // clearLoaded: SignInAndWatchQuandor and ReloadQuandor fetch again even after a load.
    static void StartGetRequest(CommLineIn& entry, bool clearLoaded);
    static void LoadFromFile(CommLineIn& entry);

    // Empty replies of the site before it counts as unavailable.
    static constexpr int kMaxEmptyReplies = 10;
    static constexpr float kLoadingPoll = 0.2f;     // seconds between looks at the download cache
    static constexpr float kPauseAfterReset = 2.0f; // seconds between the reset pass and the list

    // Hosts that list files named by the page may come from; empty: the host of getURL.
    static void SetAllowedListHosts(std::vector<std::string> hosts);
    static bool IsAllowedListUrl(std::string_view url);
    // Those hosts as they are now; the fetches of lists and captures follow
    // redirects only to them.
    static std::vector<std::string> AllowedListHosts();

    // The routes of ExecuteBatch, GetCommandsFromFile and ResetScene.
    static void AddRoutes(std::map<std::string, CommandRoute, std::less<>>& routes);
};
