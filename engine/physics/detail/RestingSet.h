#pragma once
// Bullet's broadphase keeps objects that stopped moving in a second tree,
// moving each there two steps after its last move. A static solid can go
// there as soon as it is added, by the same insertion as Bullet's. The
// physics benchmark's bare world does the same, so that both build the same
// trees.
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

namespace resting {

inline void Widen(const btDbvtVolume& a, const btDbvtVolume& b, btDbvtVolume& r) {
    for (int i = 0; i < 3; ++i) {
        r.tMins()[i] = a.Mins()[i] < b.Mins()[i] ? a.Mins()[i] : b.Mins()[i];
        r.tMaxs()[i] = a.Maxs()[i] > b.Maxs()[i] ? a.Maxs()[i] : b.Maxs()[i];
    }
}

// |a - b| summed over x, y, z in that order, b a node's min plus max: the
// sums Bullet compares, one lane at a time where there are no vector lanes.
#if defined(__SSE2__)
using Centre = __m128;
inline Centre CentreOf(const btDbvtVolume& v) {
    return _mm_add_ps(_mm_load_ps(v.Mins().m_floats), _mm_load_ps(v.Maxs().m_floats));
}
inline float Distance(Centre a, const btDbvtVolume& v) {
    const __m128 d = _mm_and_ps(_mm_sub_ps(a, CentreOf(v)), _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
    const __m128 xy = _mm_add_ss(d, _mm_shuffle_ps(d, d, 1));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(d, d)));
}
#else
struct Centre {
    float x, y, z;
};
inline Centre CentreOf(const btDbvtVolume& v) {
    return {v.Mins().x() + v.Maxs().x(), v.Mins().y() + v.Maxs().y(), v.Mins().z() + v.Maxs().z()};
}
inline float Distance(Centre a, const btDbvtVolume& v) {
    const Centre b = CentreOf(v);
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}
#endif

inline btDbvtNode* NewNode(btDbvt& tree) {
    if (btDbvtNode* n = tree.m_free) {
        tree.m_free = nullptr;
        return n;
    }
    return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

// btDbvt::insert as Bullet does it, step for step, so the tree comes out
// the same: down from the root to the child whose centre is nearer (the
// second at a tie), a new parent over that leaf and the new one, bounds
// widened upwards until one already holds it. Only each step's two
// distances are taken at once rather than one coordinate at a time.
inline btDbvtNode* Insert(btDbvt& tree, const btDbvtVolume& volume, void* data) {
    btDbvtNode* leaf = NewNode(tree);
    leaf->parent = nullptr;
    leaf->volume = volume;
    leaf->data = data;
    leaf->childs[1] = nullptr;
    ++tree.m_leaves;
    btDbvtNode* root = tree.m_root;
    if (!root) {
        tree.m_root = leaf;
        return leaf;
    }
    const Centre centre = CentreOf(volume);
    while (!root->isleaf()) {
        const float near0 = Distance(centre, root->childs[0]->volume);
        const float near1 = Distance(centre, root->childs[1]->volume);
        root = root->childs[near0 < near1 ? 0 : 1];
    }
    btDbvtNode* prev = root->parent;
    btDbvtNode* node = NewNode(tree);
    node->parent = prev;
    node->childs[1] = nullptr;
    Widen(leaf->volume, root->volume, node->volume);
    if (prev) {
        prev->childs[prev->childs[1] == root ? 1 : 0] = node;
    } else {
        tree.m_root = node;
    }
    node->childs[0] = root;
    root->parent = node;
    node->childs[1] = leaf;
    leaf->parent = node;
    for (; prev; node = prev, prev = node->parent) {
        if (prev->volume.Contain(node->volume)) break;
        Widen(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
    }
    return leaf;
}

} // namespace resting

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
    p.leaf = resting::Insert(broadphase.m_sets[1], btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax), &p);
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
