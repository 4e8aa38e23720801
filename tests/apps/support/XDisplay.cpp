/*
 * Starts an Xvfb child process, reads its display number from a pipe and stores the name only
 * after a client connection succeeded, so a non-empty name means a server that answered. The
 * window operations then either open a connection of their own or run xdotool with that name, and
 * keep nothing between calls. The child belongs to the object: the destructor ends it and reaps
 * it.
 */
#include "apps/support/XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace apptest {

namespace {

// Runs `argv` with DISPLAY set; its exit status and standard output.
int Run(const std::vector<std::string>& args, const std::string& display, std::string& out) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not change or grow until the spawn
    // is done.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // DISPLAY is the child's whole environment. The program itself is still found, since
    // posix_spawnp searches the PATH of the calling process.
    std::string env = "DISPLAY=" + display;
    char* envp[] = {env.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    char buffer[4096];
    // read gives 0 only when no write end is open any more, which is why the parent's own copy was
    // closed first. Reading to the end before waiting also keeps a child with more output than the
    // pipe holds from blocking for ever.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, as a failed pipe or spawn does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

XDisplay::XDisplay(int width, int height) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without -noreset the server resets each time its last client leaves, and a
    // client connecting during a reset (the application, while xdotool polls) is refused.
    std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten",
                                  "tcp",  "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char* envp[] = {path, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the read end is closed in the child. The write end must stay open under its own number,
    // since that number is what -displayfd names.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        // After a failed spawn the pid is unspecified; -1 tells the destructor that there is no
        // child to signal.
        pid_ = -1;
        ::close(pipeFds[0]);
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    // The wait is up to 20 s for each byte. A newline, a timeout or end of file ends the number,
    // so "99" and a newline give the name ":99".
    pollfd p{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 20000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    // name_ stays empty and started() false, but pid_ is kept, so the destructor still ends the
    // child.
    if (number.empty()) return;
    // Answering clients, even on a busy machine, before the test goes on.
    const std::string name = ":" + number;
    // 200 attempts with 50 ms between them give the server about 10 s.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Display* display = XOpenDisplay(name.c_str())) {
            XCloseDisplay(display);
            name_ = name;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

XDisplay::~XDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

bool XDisplay::Xdotool(const std::vector<std::string>& args, std::string* out) const {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    std::string text;
    const bool ok = Run(all, name_, text) == 0;
    // The output is handed over on failure too, replacing what `out` held.
    if (out) *out = text;
    return ok;
}

unsigned long XDisplay::WaitForWindow(const std::string& title, int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        std::string out;
        // The anchors keep a longer title that merely contains this one from matching. xdotool
        // prints one window id per line and stoul stops at the first newline, so with several
        // matches the first id is taken.
        if (Xdotool({"search", "--name", "^" + title + "$"}, &out) && !out.empty()) return std::stoul(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

XDisplay::Picture XDisplay::Screenshot(unsigned long window) const {
    Picture picture;
    Display* display = XOpenDisplay(name_.c_str());
    if (!display) return picture;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image) {
            // The size is set only once an image was read, so a width of 0 tells the caller that
            // there is no picture.
            picture.width = attributes.width;
            picture.height = attributes.height;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    // The shifts suit masks of 0xff0000, 0xff00 and 0xff, as the 24-bit screen has
                    // them: a pixel of 0x336699 is stored as 0x33, 0x66, 0x99.
                    picture.rgb.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
                    picture.rgb.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
                    picture.rgb.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
                }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return picture;
}

bool XDisplay::Close(unsigned long window) const {
    Display* display = XOpenDisplay(name_.c_str());
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the receiver read the data as longs: first the protocol's atom, then a time
    // stamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. The result
    // says that it was sent, not that the window has closed.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

} // namespace apptest
