/*
 * Opens web addresses in the system browser and holds the run-in-background flag. OpenURL checks
 * the address, builds an argument list and hands it to the replaceable launcher or, when none is
 * set, to Spawn, which records the process so that a frame hook can reap it later.
 */
#include "engine/io/SystemServices.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {
namespace {

SystemServices::Launcher& LauncherSlot() {
    static SystemServices::Launcher launcher;
    return launcher;
}

bool& BackgroundSlot() {
    static bool value = false;
    return value;
}

// Started programs are reaped at the end of frames, so none is left a zombie.
struct Children {
    std::vector<pid_t> pids;
    bool hookInstalled = false; // per world
    static Children& Instance() {
        static Children children;
        return children;
    }
    Children() {
        // Runs once, as the instance is a static. After a reset the next Add installs the hook
        // again; pids already listed stay in the list.
        World::AddResetHook([] { Instance().hookInstalled = false; });
    }
    void Add(pid_t pid) {
        pids.push_back(pid);
        if (hookInstalled) return;
        hookInstalled = true;
        Application::AddHook(FramePhase::PostFrame, [] {
            auto& list = Instance().pids;
            // waitpid gives 0 while the program still runs, so it stays listed. A reaped pid or an
            // error (-1) drops the entry.
            std::erase_if(list, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
        });
    }
};

// Needs at least one argument, the program name, which is looked up in PATH. True means that the
// process started, not that it succeeded.
bool Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The argument array takes mutable pointers, so they point into this copy, which must outlive
    // the call.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Debug::LogError("Could not start " + args[0] + ": " + std::strerror(error));
        return false;
    }
    Children::Instance().Add(pid);
    return true;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool SystemServices::IsWebAddress(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false; // no host
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool SystemServices::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("Refused to open \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    std::vector<std::string> argv = {"xdg-open", std::string(url)};
    const Launcher& launcher = LauncherSlot();
    return launcher ? launcher(argv) : Spawn(argv);
}

void SystemServices::SetLauncher(Launcher launcher) { LauncherSlot() = std::move(launcher); }

bool SystemServices::runInBackground() { return BackgroundSlot(); }

void SystemServices::SetRunInBackground(bool value) { BackgroundSlot() = value; }

} // namespace engine
