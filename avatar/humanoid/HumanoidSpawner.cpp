/*
 * Creates humanoids from a prefab at a chosen spawn point, on start or on request. The member
 * calls pass the spawner's own points and method to the static-style Spawn overload, which checks
 * the prefab and the single player limit, picks a point, instantiates and makes sure a
 * HumanoidControl is present. Failure at any of these stages gives null, so callers must test the
 * result.
 */
#include "avatar/humanoid/HumanoidSpawner.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HumanoidSpawner)

namespace {
struct SpawnCount {
    int nHumanoids = 0;
};
} // namespace

// The count is kept per world, so spawners in one world share it and separate worlds do not affect
// each other.
int& HumanoidSpawner::nHumanoids() { return engine::PerWorld<SpawnCount>().nHumanoids; }

void HumanoidSpawner::Start() {
    if (spawnAtStart) SpawnHumanoid();
}

HumanoidControl* HumanoidSpawner::PrefabHumanoid() const {
    HumanoidControl* humanoid = prefab ? prefab->GetComponent<HumanoidControl>() : nullptr;
    if (humanoid == nullptr) engine::Debug::LogError(kPrefabNotHumanoid);
    return humanoid;
}

HumanoidControl* HumanoidSpawner::SpawnHumanoid() {
    HumanoidControl* humanoidPrefab = PrefabHumanoid();
    return humanoidPrefab ? Spawn(humanoidPrefab, spawnPoints, spawnMethod) : nullptr;
}

engine::GameObject* HumanoidSpawner::SpawnObject() {
    HumanoidControl* humanoid = SpawnHumanoid();
    return humanoid ? humanoid->gameObject() : nullptr;
}

HumanoidControl* HumanoidSpawner::Spawn(HumanoidControl* humanoidPrefab) {
    return Spawn(humanoidPrefab, spawnPoints, spawnMethod);
}

HumanoidControl* HumanoidSpawner::Spawn(HumanoidControl* humanoidPrefab,
                                        const std::vector<engine::Ref<SpawnPoint>>& points, SpawnMethod method) {
    if (humanoidPrefab == nullptr) return nullptr;
    // Checked before a point is chosen, so a refused spawn creates nothing.
    if (method == SpawnMethod::SinglePlayer && nHumanoids() > 0) return nullptr;
    SpawnPoint* point = ChooseSpawnPoint(points, method);
    if (point == nullptr) {
        engine::Debug::Log(kNoFreePoint);
        return nullptr;
    }
    engine::GameObject* avatar = engine::Object::Instantiate(
        humanoidPrefab->gameObject(), point->transform()->position(), point->transform()->rotation());
    HumanoidControl* humanoid = avatar->GetComponent<HumanoidControl>();
    // A prefab whose instance lacks the control can still become a humanoid if its Animator has a
    // human rig.
    if (humanoid == nullptr) humanoid = AddHumanoidToAvatar(avatar);
    if (humanoid == nullptr) engine::Debug::LogError(kAvatarNotHumanoid);
    return humanoid;
}

HumanoidControl* HumanoidSpawner::AddHumanoidToAvatar(engine::GameObject* avatar) {
    if (avatar == nullptr) return nullptr;
    auto* animator = avatar->GetComponent<engine::Animator>();
    if (animator == nullptr || !animator->isHuman()) return nullptr;
    return avatar->AddComponent<HumanoidControl>();
}

// Makes at most as many tries as there are points. Random picks can repeat, so -1 does not prove
// that every point is taken. Empty entries are skipped.
int HumanoidSpawner::FindSpawnPointIndex() {
    const int n = static_cast<int>(spawnPoints.size());
    for (int tries = 0; tries < n; ++tries) {
        const int i = GetSpawnPointIndex();
        if (i >= 0 && spawnPoints[i] && CheckSpawnPointIsFree(spawnPoints[i]->transform()->position())) return i;
    }
    return -1;
}

int HumanoidSpawner::GetSpawnPointIndex() {
    const int n = static_cast<int>(spawnPoints.size());
    if (n == 0) return -1;
    if (spawnMethod == SpawnMethod::RoundRobin) {
        const int i = TurnIndex(spawnIndex, n);
        // Adding as unsigned avoids signed overflow, which is undefined. After the largest int the
        // index turns negative, so TurnIndex has to cope with negative values.
        spawnIndex = static_cast<int>(static_cast<unsigned>(spawnIndex) + 1u);
        return i;
    }
    return engine::Random::Range(0, n);
}

void HumanoidSpawner::DestroyHumanoid(HumanoidControl* humanoid) {
    // Destroys the whole game object, not just the control component; null is ignored.
    if (humanoid != nullptr) engine::Object::Destroy(humanoid->gameObject());
}

} // namespace Kardel::Humanoid
