/*
 * Tests three ways of moving the avatar: a guided walk to a map button's node, a gaze dwell on a
 * target, and a hand teleporter. For a walk, the button's row and index pick the destination, the
 * node nearest the avatar is the start, and each node sent is read back from the seats recorder.
 * Dwell selections arrive at the same recorder through a message to the humanoid. The teleporter
 * tests swap in a fake pointer and fake movements through static services, which have to be
 * cleared again after each test.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "venue/ExpoHallPathing.h"
#include "venue/IxoTeleporter.h"
#include "venue/WalkTowardPoint.h"
#include "venue/support/VenueFixture.h"

namespace {

// Rows 1 to 3 of five nodes each, 10 m apart along x, rows 10 m apart along z; booth nodes at z = 40.
class GuidedWalkTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        nodes = engine::GameObject::Create("PathNodes");
        for (const char* group : {"Row1", "Row2", "Row3", "BoothNodes"}) {
            engine::GameObject* g = engine::GameObject::Create(group);
            g->transform()->SetParent(nodes->transform(), false);
            // The fourth character of a row's name is its number: 'Row2' gives '2' - '0' = 2 and
            // so z = 20. With c = 3 the node Row2_3 stands at (30, 0, 20).
            const float z = group[0] == 'B' ? 40.0f : 10.0f * (group[3] - '0');
            for (int c = 0; c < 5; ++c) {
                engine::GameObject* n = engine::GameObject::Create(std::string(group) + "_" + std::to_string(c));
                n->transform()->SetParent(g->transform(), false);
                n->transform()->SetPosition({10.0f * c, 0, z});
            }
        }
        map = engine::GameObject::Create("Map");
        // Row4 has buttons but no nodes, which gives the tests a button without a destination.
        for (const char* row : {"Row1", "Row2", "Row3", "Row4", "Booth Buttons"}) {
            engine::GameObject* r = engine::GameObject::Create(row);
            r->transform()->SetParent(map->transform(), false);
            for (int c = 0; c < 5; ++c)
                engine::GameObject::Create("Button" + std::to_string(c))->transform()->SetParent(r->transform(), false);
        }
        engine::GameObject* go = engine::GameObject::Create("Pathing");
        // Inactive until Fill has run, so that whatever the component does on activation already
        // sees complete node lists.
        go->SetActive(false);
        pathing = go->AddComponent<ExpoHallPathing>();
        Fill(*pathing);
        go->SetActive(true);
    }
    // Pairs lists with node groups purely by position: child 0 fills row1 and child 3 fills
    // boothNodes. The order here must stay the same as the order in which SetUp creates the
    // groups, or nodes land in the wrong row.
    void Fill(ExpoHallPathing& p) {
        std::vector<engine::Ref<engine::GameObject>>* lists[] = {&p.row1, &p.row2, &p.row3, &p.boothNodes};
        for (int g = 0; g < 4; ++g)
            for (engine::Transform* n : nodes->transform()->GetChild(g)->children())
                lists[g]->push_back(n->gameObject());
    }
    // The index is the child position within the row, which is also the index of the destination
    // node.
    engine::GameObject* Button(const char* row, int index) {
        return map->transform()->Find(row)->GetChild(index)->gameObject();
    }
    std::vector<std::string> Path() const {
        std::vector<std::string> out;
        for (const auto& n : pathing->activePath) out.push_back(n->name);
        return out;
    }
    engine::GameObject* nodes = nullptr;
    engine::GameObject* map = nullptr;
    ExpoHallPathing* pathing = nullptr;
};

// One route: where the avatar stands, which button is pressed, and the node names expected in
// order.
struct Walk {
    const char* name;
    engine::Vector3 avatarAt;
    const char* row;
    int index;
    std::vector<std::string> path;
};

class PathTest : public GuidedWalkTest, public ::testing::WithParamInterface<Walk> {};

// No frame runs between the button press and the checks, so the first node has to be sent within
// StartWalking itself.
TEST_P(PathTest, AtMostThreeNodes) {
    humanoid->transform()->SetPosition(GetParam().avatarAt);
    pathing->StartWalking(Button(GetParam().row, GetParam().index));
    EXPECT_EQ(Path(), GetParam().path);
    ASSERT_FALSE(seats->walks.empty());
    EXPECT_EQ(seats->walks.front(), GetParam().path.front());
}

// From (21, 0, 21) the nearest node is Row2_2 at (20, 0, 20); the walk crosses to the nearest node
// of row 3, Row3_2, and then follows the row to Row3_4. If two of these nodes coincide, the path
// gets shorter: button 2 needs two nodes, and standing on Row3_3 needs one. From a booth the path
// goes straight to row 1 without stopping in the rows between.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTest,
    ::testing::Values(Walk{"Row2ToRow3", {21, 0, 21}, "Row3", 4, {"Row2_2", "Row3_2", "Row3_4"}},
                      Walk{"Row2ToRow3WhoseNearestIsTheDestination", {21, 0, 21}, "Row3", 2, {"Row2_2", "Row3_2"}},
                      Walk{"StandingAtTheDestination", {30, 0, 30}, "Row3", 3, {"Row3_3"}},
                      Walk{"BoothNodeToRow1", {0, 0, 41}, "Row1", 4, {"BoothNodes_0", "Row1_0", "Row1_4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// isAutomatedWalking stands for a walk in progress, and the test plays the avatar by setting and
// clearing it by hand.
TEST_F(GuidedWalkTest, ThePathIsWalkedNodeByNodeAndANewWalkCancelsTheOld) {
    humanoid->transform()->SetPosition({21, 0, 21});
    Ixo_OvrInputUtility::isAutomatedWalking = true; // the avatar's walk to the first node
    pathing->StartWalking(Button("Row3", 4));
    EXPECT_FALSE(Ixo_OvrInputUtility::isAutomatedWalking); // cleared before the first node is sent
    // While the flag is up the path must wait, so after three frames only the first node has been
    // sent.
    Ixo_OvrInputUtility::isAutomatedWalking = true;
    Frames(3);
    EXPECT_EQ(seats->walks.size(), 1u);
    // Nothing raises the flag again here, so the two remaining nodes both go out within the next
    // three frames.
    Ixo_OvrInputUtility::isAutomatedWalking = false;
    Frames(3);
    EXPECT_EQ(seats->walks, (std::vector<std::string>{"Row2_2", "Row3_2", "Row3_4"}));
    // Raised as if the old walk were still going on: the new one has to clear it and replace the
    // path.
    Ixo_OvrInputUtility::isAutomatedWalking = true;
    pathing->StartWalking(Button("Row1", 0));
    EXPECT_FALSE(Ixo_OvrInputUtility::isAutomatedWalking);
    EXPECT_EQ(Path().back(), "Row1_0");
}

// Three kinds of button lead nowhere: one in a row without nodes, one among the booth buttons, and
// one past the end of its row, where valid indices are 0 to 4. Each leaves the path empty and
// sends no walk.
TEST_F(GuidedWalkTest, ButtonsWithoutADestinationAreIgnored) {
    engine::LogCapture log;
    pathing->StartWalking(Button("Row4", 0));
    pathing->StartWalking(Button("Booth Buttons", 1));
    engine::GameObject* extra = engine::GameObject::Create("Button9");
    extra->transform()->SetParent(map->transform()->Find("Row2"), false);
    pathing->StartWalking(extra); // index 5 in a row of 5
    EXPECT_TRUE(pathing->activePath.empty());
    EXPECT_TRUE(seats->walks.empty());
    EXPECT_TRUE(log.Contains("ExpoHallPathing: the map button 'Button0' has no destination in its row; no walk"));
}

// With no humanoid at activation the target stays empty, and StartWalking has to look it up again.
// The avatar then stands on Row3_3, the destination, so a path of one node shows that its position
// was really used.
TEST_F(GuidedWalkTest, AMissingAvatarIsFoundAgain) {
    avatar->humanoid = nullptr;
    engine::GameObject* go = engine::GameObject::Create("Late");
    go->SetActive(false);
    auto* late = go->AddComponent<ExpoHallPathing>();
    Fill(*late);
    go->SetActive(true);
    EXPECT_FALSE(late->target);
    avatar->humanoid = humanoid;
    humanoid->transform()->SetPosition({30, 0, 30});
    late->StartWalking(Button("Row3", 3));
    EXPECT_EQ(late->activePath.size(), 1u);
}

// How long the cursor rests on the target, and how many selections that should cause.
struct Dwell {
    const char* name;
    float seconds;
    int selections;
};

class DwellTest : public vqtest::VenueTest, public ::testing::WithParamInterface<Dwell> {};

TEST_P(DwellTest, SelectsAfterATenthOfASecond) {
    engine::GameObject* target = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    auto* point = target->AddComponent<WalkTowardPoint>();
    point->onEnter.AddBinding(humanoid, "Selected");
    point->OnCursorEnter();
    // The added half rounds to the nearest frame; plain truncation could lose one when the
    // division comes out just under a whole number. 0.05 s gives 5 frames and 0.11 s gives 11, one
    // past the threshold.
    const int frames = static_cast<int>(GetParam().seconds / 0.01f + 0.5f);
    Frames(frames, 0.01f);
    point->OnCursorExit();
    // Another 0.2 s, longer than the dwell itself, would reveal a timer that kept running after
    // the cursor left.
    Frames(20, 0.01f);
    // A count of 0 builds an empty list, so the same line covers both cases. The target also
    // disappears once it has been selected.
    EXPECT_EQ(seats->selected, std::vector<std::string>(GetParam().selections, "WalkTowardPoint"));
    EXPECT_EQ(target->GetComponent<engine::MeshRenderer>()->enabled(), GetParam().selections == 0);
}

INSTANTIATE_TEST_SUITE_P(Gaze, DwellTest,
                         ::testing::Values(Dwell{"FiveHundredths", 0.05f, 0}, Dwell{"OneTenth", 0.11f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The avatar's root component, two metres above its feet.
class FeetControl : public engine::Behaviour, public IHumanoidControl {
    VQ_TYPE(FeetControl, engine::Behaviour)

public:
    void Calibrate() override {}
    // Keeps root and feet apart so that a teleport which moved the root to the focus would be
    // caught. For feet at (0, 0, 2) the root has to end at (0, 2, 2).
    engine::Vector3 GetHumanoidPosition() const override { return transform()->position() - engine::Vector3(0, 2, 0); }
    void Move(const engine::Vector3&) override {}
    void Stop() override {}
    std::shared_ptr<IEngineVRTracker> engineTracker() const override { return nullptr; }
    void SetEngineTracker(std::shared_ptr<IEngineVRTracker>) override {}
};
VQ_DEFINE_TYPE(FeetControl)

class TeleporterTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        // Must be set before the IxoTeleporter is added, as the cast below expects its pointer to
        // be the fake made here.
        InteractionServices::SetTeleporterFactory(
            [](engine::GameObject& o) -> ITeleporter* { return o.AddComponent<vqtest::FakePointer>(); });
        TransformMovementsService::Set(&movements);
        engine::GameObject* hand = engine::GameObject::Create("Hand");
        // The teleporter sits on the hand but has to move the humanoid above it, which the first
        // test checks through transformToTeleport.
        hand->transform()->SetParent(humanoid->transform(), false);
        feet = humanoid->AddComponent<FeetControl>();
        teleporter = hand->AddComponent<IxoTeleporter>();
        pointer = dynamic_cast<vqtest::FakePointer*>(teleporter->pointer());
        focus = engine::GameObject::Create("Focus");
        pointer->SetFocusPointObj(focus);
    }
    // Both services are static and one holds the address of a fixture member, so they are cleared
    // while the fixture still exists. Otherwise a later test could reach a dead object.
    void TearDown() override {
        InteractionServices::SetTeleporterFactory({});
        TransformMovementsService::Set(nullptr);
        VenueTest::TearDown();
    }
    vqtest::FakeMovements movements;
    FeetControl* feet = nullptr;
    IxoTeleporter* teleporter = nullptr;
    vqtest::FakePointer* pointer = nullptr;
    engine::GameObject* focus = nullptr;
};

// The hand state alone drives this: pointing shows the ray, and closing the hand from there
// teleports and hides it again.
TEST_F(TeleporterTest, PointingSwitchesTheRayOnAndAClosedHandTeleportsTheFeetToTheFocus) {
    EXPECT_EQ(teleporter->transformToTeleport.get(), humanoid->transform());
    humanoid->transform()->SetPosition({0, 2, 0});
    focus->transform()->SetPosition({0, 0, 2});
    avatar->gestures.state = IHumanoidGestures::HandState::POINTING;
    Frames(1);
    EXPECT_TRUE(pointer->active());
    avatar->gestures.state = IHumanoidGestures::HandState::HAND_CLOSED;
    Frames(1);
    EXPECT_FALSE(pointer->active());
    EXPECT_EQ(feet->GetHumanoidPosition(), engine::Vector3(0, 0, 2));
}

// Unlike the instant kind, a dash is spread over frames; ten are enough here, and it must land
// exactly on the focus.
TEST_F(TeleporterTest, ADashEndsWithTheFeetOnTheFocusPoint) {
    teleporter->transportType = IxoTeleporter::TransportType::Dash;
    humanoid->transform()->SetPosition({0, 2, 0});
    focus->transform()->SetPosition({0, 0, 2});
    teleporter->Click(true);
    Frames(10);
    EXPECT_EQ(feet->GetHumanoidPosition(), engine::Vector3(0, 0, 2));
}

// Steps are held within the limits: 25 goes to 30 and stays there, and 10 does not go lower. With
// the pointer off, a step changes nothing.
TEST_F(TeleporterTest, TheReachStepsByFiveBetweenTenAndThirty) {
    pointer->reach = 25;
    teleporter->IncreaseTeleportDistance();
    EXPECT_EQ(pointer->reach, 25); // off: nothing
    pointer->on = true;
    teleporter->IncreaseTeleportDistance();
    EXPECT_EQ(pointer->reach, 30);
    teleporter->IncreaseTeleportDistance();
    EXPECT_EQ(pointer->reach, 30);
    pointer->reach = 10;
    teleporter->DecreaseTeleportDistance();
    EXPECT_EQ(pointer->reach, 10);
    // With false the call lengthens the reach by one step, 10 to 15, and leaves the pointer off.
    teleporter->ActivateAndClick(false);
    EXPECT_EQ(pointer->reach, 15);
    EXPECT_FALSE(pointer->active());
}

// Builds Rig, then Teleporter, then Destination, each the child of the one before. A ray's
// destination carries a line renderer; a focus point's has none and is scaled to a tenth.
TEST_F(TeleporterTest, AddMakesATeleporterWithItsFocusPoint) {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    ITeleporter* ray = IxoTeleporter::Add(rig->transform(), IInteractionPointer::PointerType::Ray);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->rayType(), 1);
    engine::GameObject* destination = ray->focusPointObj();
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->name, "Destination");
    EXPECT_EQ(destination->transform()->parent()->gameObject()->name, "Teleporter");
    EXPECT_EQ(destination->transform()->parent()->parent(), rig->transform());
    EXPECT_NE(destination->GetComponent<engine::LineRenderer>(), nullptr);
    ITeleporter* point = IxoTeleporter::Add(rig->transform(), IInteractionPointer::PointerType::FocusPoint);
    EXPECT_EQ(point->focusPointObj()->transform()->localScale(), engine::Vector3(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(point->focusPointObj()->GetComponent<engine::LineRenderer>(), nullptr);
}

} // namespace
