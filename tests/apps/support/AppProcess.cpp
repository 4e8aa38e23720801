/*
 * Launches a child process with its output redirected to two files, then follows it by polling:
 * its exit comes from non-blocking waitpid calls, its log from rereading the error file in full.
 * Exited() is the one place that records an exit, and the other methods go by the flag it sets, so
 * a process already reaped is not signalled or waited for again. Wait() and WaitForLog() call it
 * every few milliseconds until their deadline.
 */
#include "apps/support/AppProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace apptest {

namespace fs = std::filesystem;

namespace {
std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
void WaitABit() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
} // namespace

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> LinesStartingWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    // Searching backwards from position 0 can match only at the start of the line, so a prefix
    // further along does not count.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

size_t Occurrences(const std::string& log, const std::string& text, size_t from, size_t to) {
    size_t n = 0;
    // The search resumes one character on, so overlapping matches count: "aa" occurs twice in
    // "aaa". The bound `to` limits where a match starts, not where it ends.
    for (size_t at = log.find(text, from); at != std::string::npos && at < to; at = log.find(text, at + 1)) ++n;
    return n;
}

AppProcess::AppProcess(const fs::path& folder, const std::string& name, std::vector<std::string> args,
                       const fs::path& dataHome, std::vector<std::string> extraEnv)
    : out_(folder / (name + ".out")), err_(folder / (name + ".err")) {
    std::vector<std::string> all{VQ_APP_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child gets this list as its whole environment; nothing else is inherited from the test.
    std::vector<std::string> env{"XDG_DATA_HOME=" + dataHome.string(), "HOME=" + folder.string(), "PATH=/usr/bin:/bin"};
    // A sanitizer build's run reads the test's own sanitizer settings.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    // A test's own value of a variable set above (PATH with stand-in programs) replaces it.
    for (std::string& extra : extraEnv) {
        // The key keeps its "=", so "PATH=" does not also remove a variable whose name merely
        // begins with PATH.
        const std::string key = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(key); });
        env.push_back(std::move(extra));
    }
    // Pointers are taken only once the list is final, since a later push_back could move the
    // strings.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

AppProcess::~AppProcess() {
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool AppProcess::Exited() {
    if (exited_) return true;
    if (pid_ <= 0) return false;
    int status = 0;
    // WNOHANG gives 0 while the child still runs, so any result but its pid means no exit to
    // record.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exited_ = true;
    // Death by a signal reads as 128 plus its number, as in a shell: SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

int AppProcess::Wait(int ms) {
    for (auto end = Now() + std::chrono::milliseconds(ms); Now() < end; WaitABit())
        if (Exited()) break;
    return exited_ ? status_ : -1;
}

void AppProcess::Terminate() {
    if (pid_ > 0 && !exited_) ::kill(pid_, SIGTERM);
}

std::vector<std::string> AppProcess::WaitForLog(const std::string& pattern, int ms) {
    const std::regex re(pattern);
    for (auto end = Now() + std::chrono::milliseconds(ms);; WaitABit()) {
        // The end is checked before the log is read, so lines written just before an exit or the
        // deadline still get one last search.
        const bool last = Exited() || Now() >= end;
        const std::string text = log();
        std::smatch match;
        // The whole match comes first, so a pattern with two groups returns three strings.
        if (std::regex_search(text, match, re)) return {match.begin(), match.end()};
        if (last) return {};
    }
}

std::string AppProcess::LastJoinedRoom() const {
    static const std::string kJoined = "Room Joined ";
    const std::string text = log();
    const size_t at = text.rfind(kJoined);
    if (at == std::string::npos) return "";
    const size_t from = at + kJoined.size();
    // When the line has no newline yet, the length is larger than what remains and substr stops at
    // the end of the text.
    return text.substr(from, text.find('\n', from) - from);
}

} // namespace apptest
