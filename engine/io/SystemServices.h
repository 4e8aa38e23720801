#pragma once
// What the application asks of the desktop: opening a web address in the
// system browser, and whether it keeps running while in the background.
// Quitting is Application::Quit.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SystemServices {
public:
    // http and https addresses only; run as `xdg-open <url>` without a shell.
    // False (logged) for any other address or when the browser cannot be started.
    static bool OpenURL(std::string_view url);
    static bool IsWebAddress(std::string_view url);

    // Starts a program from its arguments; tests replace it.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher); // empty: spawn the program

    static bool runInBackground();
    static void SetRunInBackground(bool value);
};

} // namespace engine
