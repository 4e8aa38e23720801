#pragma once
// A display of the test's own: an Xvfb server on a free display number, with
// the few things a person does to a window on it (find it, press keys through
// xdotool, read its pixels, close it as a window manager's close button does).
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace apptest {

class XDisplay {
public:
    // Starts Xvfb with one screen of width × height; started() says whether it answered.
    XDisplay(int width, int height);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool started() const { return !name_.empty(); }
    // ":N", and the environment entry for the application.
    const std::string& name() const { return name_; }
    std::string env() const { return "DISPLAY=" + name_; }

    // xdotool with these arguments on this display; its standard output, and
    // false when it fails.
    bool Xdotool(const std::vector<std::string>& args, std::string* out = nullptr) const;
    // The first window with exactly this title, waiting up to `ms`; 0 when none shows.
    unsigned long WaitForWindow(const std::string& title, int ms = 30000) const;

    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb; // rows top first
    };
    Picture Screenshot(unsigned long window) const;
    // Asks the window to close (WM_DELETE_WINDOW).
    bool Close(unsigned long window) const;

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace apptest
