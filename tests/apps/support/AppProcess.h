#pragma once
// One run of the application binary as a user starts it: its own data folder,
// standard output and error in files, killed if the test ends before it does.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace apptest {

std::string ReadFile(const std::filesystem::path& path);
// The lines of `log` that start with `prefix`, in order.
std::vector<std::string> LinesStartingWith(const std::string& log, const std::string& prefix);
// How often `text` starts in `log` from `from` up to `to`.
size_t Occurrences(const std::string& log, const std::string& text, size_t from = 0, size_t to = std::string::npos);

class AppProcess {
public:
    // Runs the binary with `args`; output goes to folder/name.out and .err,
    // HOME is `folder` and the data folder `dataHome`. No display and no
    // sound device unless `env` ("NAME=value") gives them; `env` wins over
    // those set here (PATH is /usr/bin:/bin unless given).
    AppProcess(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> args,
               const std::filesystem::path& dataHome, std::vector<std::string> env = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool started() const { return started_; }
    std::string log() const { return ReadFile(err_); }
    std::string out() const { return ReadFile(out_); }

    // Without waiting: true once it has ended (its status is then known).
    bool Exited();
    int status() const { return status_; }
    // The exit status; -1 when it has not exited within `ms`.
    int Wait(int ms = 30000);
    // Asks it to end (SIGTERM).
    void Terminate();
    // The first match of `pattern` in the log and its groups, waiting for the
    // process to write it; empty when it never does.
    std::vector<std::string> WaitForLog(const std::string& pattern, int ms = 20000);
    // The network room it last logged joined ("Room Joined NAME"), or "".
    std::string LastJoinedRoom() const;

private:
    std::filesystem::path out_, err_;
    pid_t pid_ = -1;
    bool started_ = false, exited_ = false;
    int status_ = -1;
};

} // namespace apptest
