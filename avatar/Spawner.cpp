/*
 * Copies a template to a spawn point with standing room, or directly to the spawner's own place.
 * OnEnable makes sure there are points to use, Spawn asks ChooseSpawnPoint for a free one, and
 * Start may make the first copy through SpawnObject. The turn counter is shared by all round-robin
 * choices of one spawner, whichever list they pass.
 */
#include "avatar/Spawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"

namespace Kardel {

VQ_DEFINE_TYPE(SpawnPoint)
VQ_DEFINE_TYPE(Spawner)

void Spawner::Register(engine::TypeInfo& type) {
    type.Field("prefab", &Spawner::prefab);
    type.List("spawnPoints", &Spawner::spawnPoints);
    type.Field("spawnMethod", &Spawner::spawnMethod);
    type.Field("spawnAtStart", &Spawner::spawnAtStart);
}

void Spawner::OnEnable() {
    bool any = false;
    // One live reference is enough to keep the configured list. Otherwise the scene's points
    // replace it, and a point added to this object is the last resort.
    for (const auto& point : spawnPoints) any = any || point;
    if (any) return;
    spawnPoints.clear();
    for (SpawnPoint* point : engine::FindObjectsOfType<SpawnPoint>()) spawnPoints.emplace_back(point);
    if (spawnPoints.empty()) spawnPoints.emplace_back(gameObject()->AddComponent<SpawnPoint>());
}

void Spawner::Start() {
    if (spawnAtStart) SpawnObject();
}

engine::GameObject* Spawner::SpawnObject() {
    // This path uses neither the point list nor the free-space test.
    if (!prefab) return nullptr;
    return engine::Object::Instantiate(prefab.get(), transform()->position(), transform()->rotation());
}

engine::GameObject* Spawner::Spawn(engine::GameObject* original) { return Spawn(original, spawnPoints, spawnMethod); }

engine::GameObject* Spawner::Spawn(engine::GameObject* original, const std::vector<engine::Ref<SpawnPoint>>& points,
                                   SpawnMethod method) {
    if (original == nullptr) return nullptr;
    SpawnPoint* point = ChooseSpawnPoint(points, method);
    if (point == nullptr) {
        engine::Debug::Log(kNoFreePoint);
        return nullptr;
    }
    return engine::Object::Instantiate(original, point->transform()->position(), point->transform()->rotation());
}

SpawnPoint* Spawner::ChooseSpawnPoint(const std::vector<engine::Ref<SpawnPoint>>& points, SpawnMethod method) {
    std::vector<SpawnPoint*> free;
    for (const auto& point : points)
        if (point && CheckSpawnPointIsFree(point->transform()->position())) free.push_back(point.get());
    if (free.empty()) return nullptr;
    const int n = static_cast<int>(free.size());
    if (method == SpawnMethod::RoundRobin) {
        SpawnPoint* chosen = free[TurnIndex(spawnIndex, n)];
        // Adding as unsigned avoids signed overflow when the counter passes the int maximum.
        spawnIndex = static_cast<int>(static_cast<unsigned>(spawnIndex) + 1u);
        return chosen;
    }
    // SinglePlayer comes here too; only RoundRobin is treated differently.
    return free[engine::Random::Range(0, n)];
}

bool Spawner::CheckSpawnPointIsFree(const engine::Vector3& location) {
    // These are the centres of the capsule's end spheres, so the 0.2 radius widens 0.3..2.0 to
    // 0.1..2.2. The gap at the bottom keeps a floor at the point's height from counting as an
    // obstacle.
    const engine::Vector3 bottom = location + engine::Vector3(0, 0.3f, 0);
    const engine::Vector3 top = location + engine::Vector3(0, 2.0f, 0);
    return !engine::Physics::CheckCapsule(bottom, top, 0.2f);
}

int Spawner::TurnIndex(int counter, int n) {
    if (n <= 0) return -1;
    // Through 64 bits so that the counter's wrap past the int range stays in [0, n).
    const long long r = static_cast<long long>(counter) % n;
    // A negative counter leaves a negative remainder: -1 with n = 3 gives -1, moved up to 2.
    return static_cast<int>(r < 0 ? r + n : r);
}

} // namespace Kardel
