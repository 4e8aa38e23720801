#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class RefTest : public vqtest::WorldTest {};

// Liveness blocks are reused once no handle holds them: a handle to a
// destroyed object must stay null however many objects come after it, and
// theirs must read them, whichever way the first one went.
TEST_F(RefTest, AHandleNeverSeesTheObjectsMadeAfterItsOwnWent) {
    struct Case {
        const char* how;
        std::function<void(GameObject*)> destroy;
    };
    const std::vector<Case> cases = {
        {"destroyed now", [](GameObject* go) { Object::DestroyImmediate(go); }},
        {"destroyed at the frame's end",
         [](GameObject* go) {
             Object::Destroy(go);
             Application::RunFrame(0.02f);
         }},
        {"its world reset", [](GameObject*) { World::Reset(); }},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* gone = GameObject::Create("gone");
        Ref<GameObject> old(gone);
        Ref<Transform> oldPlace(gone->transform());
        Ref<GameObject> copy = old;
        c.destroy(gone);
        EXPECT_FALSE(old) << c.how;
        copy.reset(); // one holder fewer; the block must still wait for the others

        std::vector<Ref<GameObject>> kept;
        for (int i = 0; i < 3000; ++i) {
            GameObject* go = GameObject::Create("n" + std::to_string(i));
            Ref<GameObject> passing(go); // made and dropped: its block is reused by the next
            if (i % 3 == 0) kept.push_back(passing);
            if (i % 500 == 0) Object::DestroyImmediate(GameObject::Create("churn"));
            ASSERT_FALSE(old) << c.how << ", after object " << i;
            ASSERT_FALSE(oldPlace) << c.how << ", after object " << i;
        }
        for (size_t k = 0; k < kept.size(); ++k) {
            ASSERT_TRUE(kept[k]) << c.how;
            EXPECT_EQ(kept[k]->name, "n" + std::to_string(k * 3)) << c.how;
        }
        EXPECT_TRUE(old == oldPlace) << "both gone";
    }
}

// Handles kept in containers, copied, moved and dropped out of order keep
// their objects' liveness right.
TEST_F(RefTest, CopiesAndMovesShareTheObjectsLife) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 100; ++i) refs.emplace_back(i % 2 ? a : b);
    Ref<GameObject> moved = std::move(refs[1]);
    EXPECT_FALSE(refs[1]);
    refs[0] = refs[3]; // b's handle takes a's
    refs[2] = refs[2];
    Ref<Object> base = moved;
    refs.erase(refs.begin() + 4, refs.begin() + 50);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(base);
    EXPECT_FALSE(refs[0]);
    ASSERT_TRUE(refs[2]);
    EXPECT_EQ(refs[2].get(), b);
    refs.clear();
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

} // namespace
