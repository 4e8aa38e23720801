/*
 * Compares the lists of components that World keeps for each kind with a plain walk over every
 * object, which serves as the reference. Both results are turned into text, so that differences in
 * content and in order show up alike. One test applies a chain of changes to the scene and
 * compares after every step; the other asks for a base kind and a derived kind at different times.
 * A kind has to be asked for once before World's kept list for it is put to the test.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class Lens : public Behaviour {
    VQ_TYPE(Lens, Behaviour)
};
VQ_DEFINE_TYPE(Lens)

class WideLens : public Lens {
    VQ_TYPE(WideLens, Lens)
};
VQ_DEFINE_TYPE(WideLens)

class Plate : public Behaviour {
    VQ_TYPE(Plate, Behaviour)
};
VQ_DEFINE_TYPE(Plate)

// "<object>:<component index>" for each lens, as the world lists them and as
// a walk over every object meets them.
std::string Seen(const std::vector<Component*>& components) {
    // The index tells apart two lenses on one object. An object's first added component has index
    // 1, because place 0 is already taken when the object is created.
    std::string out;
    for (Component* c : components) {
        const auto& list = c->gameObject()->components();
        // The search has no end of its own: the component must still be attached to the object it
        // reports.
        size_t at = 0;
        while (list[at].get() != c) ++at;
        out += c->gameObject()->name + ":" + std::to_string(at) + " ";
    }
    return out;
}

// Finds lenses by dynamic_cast on every component and so does not depend on the lists under test.
// Its order is the order of the walk, and that is what World has to match.
std::vector<Component*> Walked(bool includeInactive) {
    std::vector<Component*> out;
    ForEachGameObject(
        [&](GameObject* go) {
            for (const auto& c : go->components())
                if (dynamic_cast<Lens*>(c.get())) out.push_back(c.get());
            // Returning true lets the walk go on to the next object.
            return true;
        },
        includeInactive);
    return out;
}

class ComponentsOfKindTest : public vqtest::WorldTest {};

TEST_F(ComponentsOfKindTest, ListsWhatAWalkOverEveryObjectMeetsThroughEveryChange) {
    // Only registers how the scene is made; the lens comes into being when the last change loads
    // it.
    SceneManager::RegisterScene("Annex", [](Scene&) { GameObject::Create("AnnexLens")->AddComponent<Lens>(); });
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Lens>();
    GameObject* second = GameObject::Create("Second");
    // Set by one change and used by the next, so those two have to stay in this order.
    GameObject* prefab = nullptr;
    // Looked for once before the changes: from then on the world keeps the list.
    ASSERT_EQ(Seen(World::Instance().ComponentsOfKind(Lens::StaticType(), false)), "First:1 ");

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other, so their order matters. After the wide lens is added, for
    // example, "First" counts with the indexes 1 and 3, the plate being at 2. Once it has been
    // moved under "Second", switching that object off must take its lenses off the active list as
    // well.
    const Change changes[] = {
        {"a lens on a new root", [&] { GameObject::Create("Third")->AddComponent<Lens>(); }},
        {"a lens on a child put first among its siblings",
         [&] {
             GameObject::Create("Sibling")->transform()->SetParent(second->transform());
             GameObject* child = GameObject::Create("Child");
             child->transform()->SetParent(second->transform());
             child->transform()->SetAsFirstSibling();
             child->AddComponent<Lens>();
         }},
        {"a lens on the child's parent, after it", [&] { second->AddComponent<Lens>(); }},
        {"a wide lens behind a component of another kind",
         [&] {
             first->AddComponent<Plate>();
             first->AddComponent<WideLens>();
         }},
        {"the first object moved under the second", [&] { first->transform()->SetParent(second->transform()); }},
        {"the second object switched off", [&] { second->SetActive(false); }},
        {"switched on again", [&] { second->SetActive(true); }},
        {"a lens destroyed", [&] { Object::DestroyImmediate(first->GetComponent<WideLens>()); }},
        {"an object with a lens destroyed", [&] { Object::DestroyImmediate(GameObject::Find("Third")); }},
        {"a template with a lens",
         [&] {
             prefab = GameObject::CreateTemplate("Prefab");
             prefab->AddComponent<Lens>();
         }},
        {"a copy of the template", [&] { Object::Instantiate(prefab); }},
        {"the first object kept across loads", [&] { Object::DontDestroyOnLoad(first); }},
        {"a scene loaded beside", [&] { SceneManager::LoadScene("Annex", LoadSceneMode::Additive); }},
    };
    for (const Change& change : changes) {
        change.make();
        // Both lists are compared after each change, as a switched-off object leaves only one of
        // them.
        for (bool includeInactive : {false, true})
            EXPECT_EQ(Seen(World::Instance().ComponentsOfKind(Lens::StaticType(), includeInactive)),
                      Seen(Walked(includeInactive)))
                << "after " << change.what << (includeInactive ? ", inactive ones too" : "");
    }
}

// A kind looked for later also lists the components of types attached
// before it was: a wide lens is a lens and a wide lens.
TEST_F(ComponentsOfKindTest, AKindLookedForLaterListsTypesAttachedBefore) {
    auto seen = [](const TypeInfo& kind) { return Seen(World::Instance().ComponentsOfKind(kind, false)); };
    GameObject::Create("Before")->AddComponent<WideLens>();
    EXPECT_EQ(seen(Lens::StaticType()), "Before:1 ");
    GameObject::Create("Between")->AddComponent<WideLens>();
    // Neither wide lens was attached while a list for this kind existed, so both have to be found
    // when it is first asked for.
    EXPECT_EQ(seen(WideLens::StaticType()), "Before:1 Between:1 ");
    // Both kinds have been asked for by now, so this one component has to be entered in two lists.
    GameObject::Create("After")->AddComponent<WideLens>();
    EXPECT_EQ(seen(WideLens::StaticType()), "Before:1 Between:1 After:1 ");
    EXPECT_EQ(seen(Lens::StaticType()), "Before:1 Between:1 After:1 ");
}

} // namespace
