#pragma once
// Phone platform entry points that have nothing to do on this platform: the
// microphone permission is always granted and the screen never sleeps anyway.
// Calls are recorded so tests can see that they were made.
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

enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

class ScreenSleep {
public:
    static SleepTimeout sleepTimeout();
    static void SetSleepTimeout(SleepTimeout value);
};

} // namespace engine
