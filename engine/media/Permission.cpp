/*
 * Answers permission checks from a per-world script and a log of requests. A request is logged
 * first, then counted against the script, and a later check reads the outcome.
 */
#include "engine/media/Permission.h"

#include <algorithm>
#include <set>

#include "engine/core/PerWorld.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct State {
    std::vector<std::string> requests;
    int grantAfter = 0; // requests of a permission before it is granted; < 0: never
    std::set<std::string, std::less<>> granted;
};
State& S() { return PerWorld<State>(); }

int RequestsOf(std::string_view permission) {
    return static_cast<int>(std::count(S().requests.begin(), S().requests.end(), permission));
}
} // namespace

bool Permission::HasUserAuthorizedPermission(std::string_view permission) {
    State& s = S();
    if (s.granted.count(permission)) return true;
    return s.grantAfter == 0;
}

void Permission::RequestUserPermission(std::string_view permission) {
    State& s = S();
    s.requests.emplace_back(permission);
    // The request just logged counts too: with grantAfter 2, the first gives 1 and stays denied,
    // the second gives 2 and grants.
    if (s.grantAfter >= 0 && RequestsOf(permission) >= s.grantAfter) s.granted.emplace(permission);
}

const std::vector<std::string>& Permission::requests() { return S().requests; }

void Permission::ScriptGrantAfterRequests(int n) {
    State& s = S();
    s.grantAfter = n;
    // Earlier grants would otherwise outlive a script that denies.
    s.granted.clear();
}

} // namespace engine
