#include "engine/core/TransformStore.h"

#include <functional>
#include <random>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

using TransformStoreTest = vqtest::WorldTest;

// The world matrix from the local poses up the chain, without the store.
Matrix4x4 ChainMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::identity;
    for (; t; t = t->parent()) m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}

void ExpectPosesMatchChains(const std::vector<Ref<GameObject>>& objects) {
    for (const auto& ref : objects) {
        if (!ref) continue;
        const Transform* t = ref->transform();
        const Vector3 expected = ChainMatrix(t).GetPosition();
        const Vector3 got = t->position();
        EXPECT_NEAR(got.x, expected.x, 1e-3f) << ref->name;
        EXPECT_NEAR(got.y, expected.y, 1e-3f) << ref->name;
        EXPECT_NEAR(got.z, expected.z, 1e-3f) << ref->name;
    }
}

// Every live slot once, parents first, each subtree's slots together.
void ExpectCompactHierarchyOrder() {
    const TransformStore& store = TransformStore::Instance();
    EXPECT_TRUE(store.ordered());
    for (int s = 0; s < store.size(); ++s) {
        ASSERT_NE(store.owner(s), nullptr) << "hole at slot " << s;
        const int p = store.parent(s);
        if (p < 0) continue;
        EXPECT_LT(p, s);
        EXPECT_EQ(store.owner(p), store.owner(s)->parent());
    }
    // A subtree is contiguous: a slot's parent is the nearest earlier slot that is its ancestor.
    for (int s = 1; s < store.size(); ++s) {
        const int p = store.parent(s);
        if (p < 0) continue;
        for (int between = p + 1; between < s; ++between)
            EXPECT_TRUE(store.owner(between)->IsChildOf(store.owner(p))) << "slot " << between << " splits a subtree";
    }
}

TEST_F(TransformStoreTest, ChurnKeepsPosesAndFrameEndRestoresCompactHierarchyOrder) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Ref<GameObject>> objects;
    auto randomPose = [&](Transform* t) {
        t->SetLocalPosition({unit(rng) * 3, unit(rng) * 3, unit(rng) * 3});
        t->SetLocalRotation(Quaternion::Euler(unit(rng) * 180, unit(rng) * 180, unit(rng) * 180));
        t->SetLocalScale({1.0f + 0.5f * unit(rng), 1.0f + 0.5f * unit(rng), 1.0f + 0.5f * unit(rng)});
    };
    auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 8; ++tries)
            if (GameObject* go = objects[rng() % objects.size()].get()) return go;
        return nullptr;
    };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 150; ++i) {
            auto* go = GameObject::Create("n" + std::to_string(objects.size()));
            randomPose(go->transform());
            objects.emplace_back(go);
            // Often under a later-made or earlier-made object, so slots fall out of order.
            if (GameObject* parent = pick(); parent && rng() % 3 != 0)
                go->transform()->SetParent(parent->transform(), rng() % 2 == 0);
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* a = pick();
            GameObject* b = pick();
            if (a && b && a != b) a->transform()->SetParent(rng() % 4 == 0 ? nullptr : b->transform(), rng() % 2 == 0);
            if (GameObject* c = pick()) randomPose(c->transform());
        }
        // Read some poses, then change their ancestors: cached poses must follow.
        ExpectPosesMatchChains(objects);
        for (int i = 0; i < 40; ++i)
            if (GameObject* c = pick()) randomPose(c->transform());
        for (int i = 0; i < 15; ++i)
            if (GameObject* d = pick()) Object::DestroyImmediate(d);
        ExpectPosesMatchChains(objects);
        Application::RunFrame(1.0f / 60);
        ExpectCompactHierarchyOrder();
        ExpectPosesMatchChains(objects);
    }
}

TEST_F(TransformStoreTest, StampChangesForTheMovedSubtreeOnly) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child");
    auto* other = GameObject::Create("other");
    child->transform()->SetParent(root->transform(), false);
    (void)child->transform()->position();
    const uint32_t childBefore = child->transform()->poseStamp();
    const uint32_t otherBefore = other->transform()->poseStamp();
    // Written with what it holds: nothing moved.
    root->transform()->SetLocalPosition(root->transform()->localPosition());
    EXPECT_EQ(child->transform()->poseStamp(), childBefore);
    root->transform()->SetLocalPosition({1, 2, 3});
    EXPECT_NE(child->transform()->poseStamp(), childBefore);
    EXPECT_EQ(other->transform()->poseStamp(), otherBefore);
    // Two moves between reads: the stamp differs from the one last read with the pose.
    const uint32_t read = child->transform()->poseStamp();
    (void)child->transform()->position();
    root->transform()->SetLocalPosition({4, 5, 6});
    (void)root->transform()->position();
    root->transform()->SetLocalPosition({7, 8, 9});
    EXPECT_NE(child->transform()->poseStamp(), read);
    EXPECT_EQ(child->transform()->position(), Vector3(7, 8, 9));
}

// What a physics body's part compares to know it kept its pose in the body:
// moving, turning or scaling the body or what is above it leaves the stamp
// below the body alone; any local change or re-link between them changes it.
TEST_F(TransformStoreTest, LocalStampBelowChangesOnlyWithTheChainBelowTheAncestor) {
    auto* root = GameObject::Create("root");
    auto* body = GameObject::Create("body");
    auto* mid = GameObject::Create("mid");
    auto* tip = GameObject::Create("tip");
    body->transform()->SetParent(root->transform(), false);
    mid->transform()->SetParent(body->transform(), false);
    tip->transform()->SetParent(mid->transform(), false);
    Transform* below = tip->transform();
    const Transform* top = body->transform();

    const uint64_t before = below->localStampBelow(top);
    (void)below->position();
    const uint32_t poseBefore = below->poseStamp();
    root->transform()->SetLocalPosition({1, 2, 3});
    root->transform()->SetLocalScale({2, 2, 2});
    body->transform()->SetPositionAndRotation({4, 5, 6}, Quaternion::Euler(0, 90, 0));
    EXPECT_NE(below->poseStamp(), poseBefore);
    EXPECT_EQ(below->localStampBelow(top), before);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"mid turned", [&] { mid->transform()->SetLocalRotation(Quaternion::Euler(10, 0, 0)); }},
        {"tip moved",
         [&] {
             tip->transform()->SetLocalPosition({0, 0.1f, 0});
         }},
        {"tip scaled",
         [&] {
             tip->transform()->SetLocalScale({1, 3, 1});
         }},
        {"mid re-linked",
         [&] {
             mid->transform()->SetParent(root->transform(), true);
             mid->transform()->SetParent(body->transform(), true);
         }},
    };
    for (const Case& c : cases) {
        const uint64_t seen = below->localStampBelow(top);
        c.change();
        EXPECT_NE(below->localStampBelow(top), seen) << c.what;
        const uint64_t after = below->localStampBelow(top);
        body->transform()->SetLocalPosition(body->transform()->localPosition() + Vector3(1, 0, 0));
        EXPECT_EQ(below->localStampBelow(top), after) << c.what << ", then the body moved";
    }
}

// After a frame end every subtree is one run of slots and a move marks the
// run; with many poses stale the first read brings them all up to date in
// one pass. Both must give what the chains give, and only the moved subtrees
// may change (siblings' runs and later rigs keep their poses and stamps).
TEST_F(TransformStoreTest, ManyStalePosesAfterFrameEndMatchTheChains) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Ref<GameObject>> objects;
    std::vector<Transform*> roots;
    // Rigs of a chain with side branches, each made parent first.
    for (int rig = 0; rig < 40; ++rig) {
        auto* root = GameObject::Create("rig" + std::to_string(rig));
        roots.push_back(root->transform());
        objects.emplace_back(root);
        Transform* spine = root->transform();
        for (int i = 0; i < 8; ++i) {
            auto* joint = GameObject::Create("j" + std::to_string(i));
            joint->transform()->SetParent(spine, false);
            joint->transform()->SetLocalPosition({0, 0.3f, 0.1f * i});
            objects.emplace_back(joint);
            for (int leaf = 0; leaf < 2; ++leaf) {
                auto* tip = GameObject::Create("t");
                tip->transform()->SetParent(joint->transform(), false);
                tip->transform()->SetLocalPosition({leaf ? 0.2f : -0.2f, 0, 0});
                objects.emplace_back(tip);
            }
            spine = joint->transform();
        }
    }
    Application::RunFrame(1.0f / 60);
    ExpectCompactHierarchyOrder();
    ExpectPosesMatchChains(objects);
    const Transform* untouchedTip = roots.back()->GetChild(0)->GetChild(1);
    const uint32_t untouchedStamp = untouchedTip->poseStamp();
    const Vector3 untouchedPosition = untouchedTip->position();
    for (int round = 0; round < 3; ++round) {
        // The first or a mid-chain joint of all but the last rig, then a few of their roots again.
        for (size_t r = 0; r + 1 < roots.size(); ++r) {
            Transform* joint = r % 4 == 1 ? roots[r]->GetChild(0)->GetChild(2) : roots[r]->GetChild(0);
            joint->SetLocalRotation(Quaternion::Euler(unit(rng) * 90, unit(rng) * 90, 0));
            if (r % 3 == 0) roots[r]->SetLocalPosition({unit(rng) * 5, 0, unit(rng) * 5});
        }
        const TransformStore& store = TransformStore::Instance();
        EXPECT_GT(store.dirtyCount() * 4, store.size() * 3); // enough for the one pass
        ExpectPosesMatchChains(objects);
        EXPECT_EQ(store.dirtyCount(), 0);
        EXPECT_EQ(untouchedTip->poseStamp(), untouchedStamp);
        EXPECT_EQ(untouchedTip->position(), untouchedPosition);
    }
    // A re-parented rig: marking falls back to walking the links until the frame end.
    roots[1]->SetParent(roots[0], true);
    roots[0]->SetLocalPosition({1, 2, 3});
    ExpectPosesMatchChains(objects);
    Application::RunFrame(1.0f / 60);
    ExpectCompactHierarchyOrder();
    roots[0]->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    ExpectPosesMatchChains(objects);
}

} // namespace
