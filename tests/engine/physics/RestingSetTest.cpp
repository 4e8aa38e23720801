// The resting tree's own insertion must build the very tree Bullet's does:
// the tree's shape decides the order pairs are found in, and so the solver's.
#include "engine/physics/detail/RestingSet.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace vqtest {
namespace {

using engine::detail::resting::Insert;

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0;
}

// Same shape, same leaves in the same places, the same bounds to the bit.
void ExpectSameTree(const btDbvtNode* a, const btDbvtNode* b, const std::string& path = "root") {
    ASSERT_EQ(a == nullptr, b == nullptr) << path;
    if (!a) return;
    ASSERT_EQ(a->isleaf(), b->isleaf()) << path;
    ASSERT_TRUE(SameBits(a->volume.Mins(), b->volume.Mins())) << path;
    ASSERT_TRUE(SameBits(a->volume.Maxs(), b->volume.Maxs())) << path;
    if (a->isleaf()) {
        ASSERT_EQ(a->data, b->data) << path;
        return;
    }
    ASSERT_EQ(a->childs[0]->parent, a);
    ASSERT_EQ(b->childs[0]->parent, b) << path;
    ASSERT_EQ(b->childs[1]->parent, b) << path;
    ExpectSameTree(a->childs[0], b->childs[0], path + ".0");
    ExpectSameTree(a->childs[1], b->childs[1], path + ".1");
}

TEST(RestingSetTest, InsertionBuildsTheTreeBulletBuilds) {
    struct Case {
        const char* what;
        int count;
        float cell;   // grid spacing: equal boxes side by side, with ties in every choice
        float spread; // random placement within this cube
        float size;   // largest random half size
    };
    const Case cases[] = {
        {"a plan's grid of equal boxes", 3000, 1.22f, 0, 0.45f},
        {"boxes of every size anywhere", 3000, 0, 200, 5},
        {"flat boxes on one level, overlapping", 2000, 0, 50, 3},
        {"many at the same place", 500, 0, 0.001f, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::mt19937 rng(static_cast<unsigned>(k.count));
        std::uniform_real_distribution<float> place(-k.spread, k.spread), half(0.01f, k.size);
        std::vector<btDbvtVolume> volumes;
        for (int i = 0; i < k.count; ++i) {
            btVector3 centre;
            if (k.cell > 0)
                centre = btVector3((i % 60) * k.cell, 0, (i / 60) * k.cell);
            else
                centre = btVector3(place(rng), k.size == 3 ? 0 : place(rng), place(rng));
            const btVector3 h =
                k.cell > 0 ? btVector3(k.size, k.size, k.size) : btVector3(half(rng), half(rng), half(rng));
            volumes.push_back(btDbvtVolume::FromMM(centre - h, centre + h));
        }
        std::shuffle(volumes.begin(), volumes.end(), rng);
        btDbvt bullet, ours;
        std::vector<btDbvtNode*> bulletLeaves, ourLeaves;
        for (int i = 0; i < k.count; ++i) {
            void* data = &volumes[static_cast<size_t>(i)];
            bulletLeaves.push_back(bullet.insert(volumes[static_cast<size_t>(i)], data));
            ourLeaves.push_back(Insert(ours, volumes[static_cast<size_t>(i)], data));
            // Bullet's own removals in between, as objects go while others come.
            if (i % 7 == 6) {
                const size_t gone = static_cast<size_t>(i) / 2;
                if (bulletLeaves[gone]) {
                    bullet.remove(bulletLeaves[gone]);
                    ours.remove(ourLeaves[gone]);
                    bulletLeaves[gone] = ourLeaves[gone] = nullptr;
                }
            }
        }
        EXPECT_EQ(ours.m_leaves, bullet.m_leaves);
        ExpectSameTree(bullet.m_root, ours.m_root);
    }
}

} // namespace
} // namespace vqtest
