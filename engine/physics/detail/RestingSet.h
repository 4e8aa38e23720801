#pragma once
// Bullet's broadphase keeps objects that stopped moving in a second tree,
// moving each there two steps after its last move. A static solid can go
// there as soon as it is added. The physics benchmark's bare world does the
// same, so that both build the same trees.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

inline void MoveToRestingSet(btDbvtBroadphase& broadphase, btBroadphaseProxy& handle) {
    auto& p = static_cast<btDbvtProxy&>(handle);
    constexpr int kResting = btDbvtBroadphase::STAGECOUNT;
    if (p.stage == kResting) return;
    if (p.links[0])
        p.links[0]->links[1] = p.links[1];
    else
        broadphase.m_stageRoots[p.stage] = p.links[1];
    if (p.links[1]) p.links[1]->links[0] = p.links[0];
    broadphase.m_sets[0].remove(p.leaf);
    p.leaf = broadphase.m_sets[1].insert(btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax), &p);
    p.stage = kResting;
    p.links[0] = nullptr;
    p.links[1] = broadphase.m_stageRoots[kResting];
    if (p.links[1]) p.links[1]->links[0] = &p;
    broadphase.m_stageRoots[kResting] = &p;
    // As the broadphase does after its own moves: a few rotations of the
    // resting tree per step until each of its leaves had its turn.
    broadphase.m_fixedleft = broadphase.m_sets[1].m_leaves;
}

} // namespace engine::detail
