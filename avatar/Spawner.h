#pragma once
// Makes copies of a template at spawn points that have room, at random or in
// turn. Every spawner is itself a spawn point; the avatar spawner derives
// from it.
#include <vector>

#include "avatar/SpawnPoint.h"
#include "engine/math/Vector3.h"

namespace Kardel {

class Spawner : public SpawnPoint {
    VQ_TYPE(Spawner, SpawnPoint)

public:
    enum class SpawnMethod { SinglePlayer = 0, Random = 1, RoundRobin = 2 };

    static constexpr const char* kNoFreePoint = "Could not find an empty SpawnPoint";

    // Scene settings: "prefab", "spawnPoints", "spawnMethod", "spawnAtStart".
    static void Register(engine::TypeInfo& type);

    engine::Ref<engine::GameObject> prefab;
    std::vector<engine::Ref<SpawnPoint>> spawnPoints;
    SpawnMethod spawnMethod = SpawnMethod::SinglePlayer;
    bool spawnAtStart = false;

    void OnEnable() override;
    void Start() override;

    // A copy of the template at the spawner itself, or none without one.
    virtual engine::GameObject* SpawnObject();
    virtual engine::GameObject* Spawn(engine::GameObject* original);
    virtual engine::GameObject* Spawn(engine::GameObject* original, const std::vector<engine::Ref<SpawnPoint>>& points,
                                      SpawnMethod method);

    // A free point of the list, or none. RoundRobin counts calls, not points.
    SpawnPoint* ChooseSpawnPoint(const std::vector<engine::Ref<SpawnPoint>>& points, SpawnMethod method);

    int spawnIndexValue() const { return spawnIndex; }

protected:
    // No collider in the standing capsule 0.1 m to 2.2 m above the location.
    static bool CheckSpawnPointIsFree(const engine::Vector3& location);
    // The turn counter taken modulo n, never negative, for any counter value.
    static int TurnIndex(int counter, int n);

    int spawnIndex = 0;
};

} // namespace Kardel
