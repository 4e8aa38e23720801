#include "engine/media/Permission.h"

#include "engine/core/World.h"

namespace engine {
namespace {
struct State {
    std::vector<std::string> requests;
};
State& S() {
    static State state;
    static const bool hook = [] {
        World::AddResetHook([] { state = State{}; });
        return true;
    }();
    (void)hook;
    return state;
}
} // namespace

bool Permission::HasUserAuthorizedPermission(std::string_view) { return true; }
void Permission::RequestUserPermission(std::string_view permission) { S().requests.emplace_back(permission); }
const std::vector<std::string>& Permission::requests() { return S().requests; }

} // namespace engine
