#include "engine/media/Permission.h"

#include "engine/core/PerWorld.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct State {
    std::vector<std::string> requests;
};
State& S() { return PerWorld<State>(); }
} // namespace

bool Permission::HasUserAuthorizedPermission(std::string_view) { return true; }
void Permission::RequestUserPermission(std::string_view permission) { S().requests.emplace_back(permission); }
const std::vector<std::string>& Permission::requests() { return S().requests; }

} // namespace engine
