#pragma once
// The phone platform's permission entry points: on this platform the
// microphone permission is always granted. Requests are recorded so tests can
// see that they were made. (Keeping the screen awake is Screen::SetSleepTimeout.)
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Permission {
public:
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";
    static bool HasUserAuthorizedPermission(std::string_view permission);
    // Granted at once.
    static void RequestUserPermission(std::string_view permission);
    static const std::vector<std::string>& requests();
};

} // namespace engine
