#pragma once
// Places a copy of a humanoid template at a free spawn point. The joystick
// spawner derives from it and keeps the count of its avatars in nHumanoids,
// which gates SinglePlayer spawning.
#include <vector>

#include "avatar/Spawner.h"

namespace Kardel::Humanoid {

class HumanoidControl;

class HumanoidSpawner : public Spawner {
    VQ_TYPE(HumanoidSpawner, Spawner)

public:
    static constexpr const char* kPrefabNotHumanoid = "The prefab is not an Humanoid.";
    static constexpr const char* kAvatarNotHumanoid = "Avatar is not a Humanoid!";

    // Filled by the joystick spawner.
    std::vector<engine::Ref<HumanoidControl>> spawnedHumanoids;
    // Per world: avatars the joystick spawner counts up and down.
    static int& nHumanoids();

    void Start() override;
    engine::GameObject* SpawnObject() override;
    using Spawner::Spawn;
    virtual HumanoidControl* SpawnHumanoid();
    virtual HumanoidControl* Spawn(HumanoidControl* humanoidPrefab);
    virtual HumanoidControl* Spawn(HumanoidControl* humanoidPrefab, const std::vector<engine::Ref<SpawnPoint>>& points,
                                   SpawnMethod method);

    // A new HumanoidControl when the object has an animator with a humanoid skeleton.
    static HumanoidControl* AddHumanoidToAvatar(engine::GameObject* avatar);
    // A free spawn point's index, or -1 after as many tries as there are points.
    int FindSpawnPointIndex();
    // -1 without points; RoundRobin: the turn modulo the count; else a draw from [0, count).
    int GetSpawnPointIndex();
    void DestroyHumanoid(HumanoidControl* humanoid);

private:
    HumanoidControl* PrefabHumanoid() const;
};

} // namespace Kardel::Humanoid
