/*
 * Checks the object tree: default state, layers, world and local poses, active state, component
 * searches and copying. Tests build small trees with SetParent, change one transform or flag, and
 * read the effect on another object. Many read a world value, change an ancestor and read again,
 * so a stale cached pose would show up as a wrong number. Poses are compared within a small
 * tolerance because rotations leave rounding errors.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

// Compares by component, so a failure names the axis that is off. EXPECT lets the remaining axes
// report too.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

using HierarchyTest = vqtest::WorldTest;

TEST_F(HierarchyTest, NewObjectDefaults) {
    auto* go = GameObject::Create();
    EXPECT_EQ(go->name, "New Game Object");
    EXPECT_EQ(go->tag, "Untagged");
    EXPECT_EQ(go->layer(), 0);
    EXPECT_FALSE(go->isStatic);
    EXPECT_TRUE(go->activeSelf() && go->activeInHierarchy());
    // The one component is the Transform, which an object has from creation.
    EXPECT_EQ(go->GetComponents().size(), 1u);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    LogCapture log;
    // Layers run from 0 to 31. A value outside is refused with an error and the old layer stays,
    // so the object remains on layer 0.
    go->SetLayer(32);
    EXPECT_EQ(go->layer(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "[0...31]"));
}

TEST_F(HierarchyTest, LayerNames) {
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"Default", 0},      {"Ignore Raycast", 2},
                 {"Magnify", 9},      {"Humanoid", 10},
                 {"NoHumanoid", 11},  {"LOOK_AT_UI", 28},
                 {"LOOK_AT_3D", 29},  {"LOOK_AT_3D_CARDBOARD", 30},
                 {"NoSuchLayer", -1}, {"", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        // Names that are not found give -1, which is no layer to look up in reverse.
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    // A mask holds one bit for each layer: bit 0 for Default and bit 9 for Magnify, so 1 + 512 =
    // 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Magnify"}), 1 | (1 << 9));
}

TEST_F(HierarchyTest, WorldPoseThroughParents) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child");
    // The child's point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by
    // the parent's position to (3, 0, 0). A different order of these steps would give another
    // result.
    parent->transform()->SetPosition(Vector3(1, 0, 0));
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(Vector3(0, 0, 1));
    // Local forward, turned right by the parent's 90° yaw, doubled by its scale.
    ExpectNear(child->transform()->position(), Vector3(3, 0, 0));
    ExpectNear(child->transform()->forward(), Vector3(1, 0, 0));
    ExpectNear(child->transform()->lossyScale(), Vector3(2, 2, 2));
    ExpectNear(parent->transform()->InverseTransformPoint(Vector3(3, 0, 0)), Vector3(0, 0, 1));
    // A direction takes only the rotation and keeps its length. A vector, on the next line, takes
    // the scale as well and comes out twice as long. Neither takes the position.
    ExpectNear(parent->transform()->TransformDirection(Vector3::forward), Vector3(1, 0, 0));
    ExpectNear(parent->transform()->TransformVector(Vector3::forward), Vector3(2, 0, 0));
    ExpectNear(parent->transform()->InverseTransformDirection(Vector3(1, 0, 0)), Vector3::forward);
    // The cache follows a parent move.
    parent->transform()->SetPosition(Vector3(0, 5, 0));
    ExpectNear(child->transform()->position(), Vector3(2, 5, 0));
}

// World scale and pose are kept from the last read: they must follow a
// grandparent's change, survive a write of the value already held, and
// follow a move to another parent.
TEST_F(HierarchyTest, WorldScaleAndPoseFollowAncestorsAfterBeingRead) {
    auto* top = GameObject::Create("top");
    auto* mid = GameObject::Create("mid");
    auto* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(top->transform(), false);
    leaf->transform()->SetParent(mid->transform(), false);
    // The uneven scale makes an axis mix-up visible: only y is tripled, so the leaf's local y of 1
    // becomes 3 in the world.
    mid->transform()->SetLocalScale(Vector3(1, 3, 1));
    leaf->transform()->SetLocalPosition(Vector3(0, 1, 0));
    ExpectNear(leaf->transform()->lossyScale(), Vector3(1, 3, 1));
    ExpectNear(leaf->transform()->position(), Vector3(0, 3, 0));

    // The change is two levels above the leaf, whose scale and pose have just been read. Both must
    // be worked out again: 2 x (1, 3, 1) gives (2, 6, 2), and the height goes from 3 to 6.
    top->transform()->SetLocalScale(Vector3(2, 2, 2));
    ExpectNear(leaf->transform()->lossyScale(), Vector3(2, 6, 2));
    ExpectNear(leaf->transform()->position(), Vector3(0, 6, 0));

    // Writing what is held changes nothing, and a real change after it still counts.
    top->transform()->SetLocalScale(Vector3(2, 2, 2));
    leaf->transform()->SetLocalPosition(Vector3(0, 1, 0));
    ExpectNear(leaf->transform()->position(), Vector3(0, 6, 0));
    // This offset lies in the top object's space, where the scale is 2, so the leaf moves by 2
    // along x and not by 1.
    mid->transform()->SetLocalPosition(Vector3(1, 0, 0));
    ExpectNear(leaf->transform()->position(), Vector3(2, 6, 0));

    auto* other = GameObject::Create("other");
    other->transform()->SetLocalScale(Vector3(5, 5, 5));
    // With false the middle object keeps its local offset (1, 0, 0) and scale (1, 3, 1). Under a
    // scale of 5 the leaf ends at x = 5 x 1 and y = 5 x 3 x 1.
    mid->transform()->SetParent(other->transform(), false);
    ExpectNear(leaf->transform()->lossyScale(), Vector3(5, 15, 5));
    ExpectNear(leaf->transform()->position(), Vector3(5, 15, 0));
}

TEST_F(HierarchyTest, SetParentKeepsWorldPoseOrLocalPose) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetEulerAngles(Vector3(0, 90, 0));
    auto* a = GameObject::Create("a");
    a->transform()->SetPosition(Vector3(1, 2, 3));
    a->transform()->SetParent(parent->transform()); // keeps world
    ExpectNear(a->transform()->position(), Vector3(1, 2, 3));
    // Keeping the world pose includes the rotation: the local rotation has to cancel the parent's
    // 90° yaw.
    ExpectNear(a->transform()->eulerAngles(), Vector3(0, 0, 0));
    auto* b = GameObject::Create("b");
    b->transform()->SetPosition(Vector3(1, 2, 3));
    b->transform()->SetParent(parent->transform(), false); // keeps local
    ExpectNear(b->transform()->localPosition(), Vector3(1, 2, 3));
    ExpectNear(b->transform()->eulerAngles(), Vector3(0, 90, 0));
    EXPECT_EQ(parent->transform()->childCount(), 2);
    // New children go to the end of the list, so the second one gets index 1.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
    EXPECT_EQ(b->transform()->root(), parent->transform());
    LogCapture log;
    // The new parent is already a child of this object, so accepting it would close a loop. The
    // call logs an error and leaves the object at the root.
    parent->transform()->SetParent(b->transform());
    EXPECT_TRUE(log.Contains(LogType::Error, "child of itself"));
    EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST_F(HierarchyTest, EulerReadBackInZeroTo360) {
    auto* go = GameObject::Create();
    struct Case {
        Vector3 set, read;
    } cases[] = {{{-10, 0, 0}, {350, 0, 0}},
                 {{0, -90, 0}, {0, 270, 0}},
                 {{0, 450, 0}, {0, 90, 0}},
                 {{30, 40, 50}, {30, 40, 50}}};
    // Angles are read back within one turn: -10 becomes 350 and 450 becomes 90. The last case has
    // all three axes set, so it also checks that the order of rotations is the same in writing and
    // reading.
    for (const auto& c : cases) {
        go->transform()->SetLocalEulerAngles(c.set);
        ExpectNear(go->transform()->localEulerAngles(), c.read);
    }
}

TEST_F(HierarchyTest, RotateAroundLookAtTranslateAndUp) {
    auto* go = GameObject::Create();
    go->transform()->SetPosition(Vector3(1, 0, 0));
    go->transform()->RotateAround(Vector3::zero, Vector3::up, 90); // clockwise seen from above
    ExpectNear(go->transform()->position(), Vector3(0, 0, -1));
    // The object turns along with its position, so it gains the same 90° yaw.
    ExpectNear(go->transform()->eulerAngles(), Vector3(0, 90, 0));
    go->transform()->LookAt(Vector3(0, 0, 5));
    ExpectNear(go->transform()->forward(), Vector3(0, 0, 1));
    // Moves along the object's own axes unless a space is given. After LookAt its forward is world
    // z, so z goes from -1 to -0.99.
    go->transform()->Translate(Vector3(0, 0, 0.01f));
    ExpectNear(go->transform()->position(), Vector3(0, 0, -0.99f));
    go->transform()->Translate(Vector3(1, 0, 0), Space::World);
    ExpectNear(go->transform()->position(), Vector3(1, 0, -0.99f));
    go->transform()->SetUp(Vector3(1, 0, 0));
    ExpectNear(go->transform()->up(), Vector3(1, 0, 0));
    // SetUp left the object tilted, and Rotate adds to the rotation it finds.
    go->transform()->SetRotation(Quaternion::identity);
    go->transform()->Rotate(Vector3(0, 0, 90)); // own z
    ExpectNear(go->transform()->right(), Vector3(0, 1, 0));
}

TEST_F(HierarchyTest, ActiveInHierarchyFollowsParents) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // Turning off the parent leaves the child's own flag alone. Only the combined state changes,
    // so the child is active again as soon as it is detached.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(HierarchyTest, ComponentSearchesInChildrenAndParents) {
    struct Tag : Behaviour {};
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid");
    auto* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    // Added to the leaf first, so the results below show that searches follow the tree and not the
    // order of creation.
    auto* onLeaf = leaf->AddComponent<Tag>();
    auto* onMid = mid->AddComponent<Tag>();
    EXPECT_EQ(root->GetComponentInChildren<Tag>(), onMid);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(), (std::vector<Tag*>{onMid, onLeaf}));
    // The upward search begins at the object itself, so the leaf's own component wins over the
    // parent's.
    EXPECT_EQ(leaf->GetComponentInParent<Tag>(), onLeaf);
    // This also makes the leaf inactive in the hierarchy. The root has no Tag of its own, so
    // nothing is left to find unless inactive objects are asked for.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Tag>(), nullptr) << "inactive children are skipped";
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(true).size(), 2u);
}

// Holds one reference into the copied tree and one out of it, to tell apart what copying must
// redirect and what it must leave.
class Holder : public Behaviour {
    VQ_TYPE(Holder, Behaviour)
public:
    Ref<GameObject> target;
    Ref<GameObject> outside;
    // Hands over both references without choosing between them. The remap changes the one whose
    // object was copied and keeps the other.
    void RemapReferences(const ObjectRemap& remap) override {
        remap(target);
        remap(outside);
    }
};
VQ_DEFINE_TYPE(Holder)

TEST_F(HierarchyTest, InstantiatePointsInnerReferencesAtTheCopies) {
    auto* world = GameObject::Create("world");
    auto* prefab = GameObject::CreateTemplate("Rack");
    auto* slot = GameObject::CreateTemplate("Slot");
    slot->transform()->SetParent(prefab->transform());
    auto* h = prefab->AddComponent<Holder>();
    h->target = slot;
    h->outside = world;
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(0, 1, 0));
    GameObject* copy = Object::Instantiate(prefab, parent->transform());
    auto* ch = copy->GetComponent<Holder>();
    EXPECT_EQ(ch->target.get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(ch->outside.get(), world);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    ExpectNear(copy->transform()->position(), Vector3(0, 1, 0));
    // Copying a component copies its whole object and returns the matching component on the copy.
    // The suffix is added again to a name that already has one.
    EXPECT_EQ(Object::Instantiate(ch)->gameObject()->name, "Rack(Clone)(Clone)");
}

} // namespace
