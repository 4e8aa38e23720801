#pragma once
// The phone platform's permission entry points. This platform has no user to
// ask: a permission is granted at once unless a test scripts the user's
// answers (deny, or grant after some requests). Requests are recorded so tests
// can see that they were made. (Keeping the screen awake is Screen::SetSleepTimeout.)
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Permission {
public:
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";
    static bool HasUserAuthorizedPermission(std::string_view permission);
    static void RequestUserPermission(std::string_view permission);
    static const std::vector<std::string>& requests();

    // The user's answers, per world: denied until the n-th request grants it
    // (n 0: granted from the start, as by default; n < 0: never granted).
    static void ScriptGrantAfterRequests(int n);
};

} // namespace engine
