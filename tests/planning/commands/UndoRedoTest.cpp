/*
 * Sends commands to a planning jobsite and checks that undo and redo restore the scene, by
 * comparing texts that describe the object tree. Site() builds one known scene and Snapshot()
 * writes it out; the table test takes each case through do, undo and redo, then undo and redo
 * again within a frame. The other tests cover a model still loading when its command is undone,
 * the end of a removed tree, and a reset that counts as one step.
 */
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/io/JsonRecord.h"
#include "engine/render/Renderer.h"
#include "planning/commands/AddObjectCommand.h"
#include "planning/commands/RemoveObjectCommand.h"
#include "planning/objects/BasicObjectLogic.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

// One line per object under the jobsite, in hierarchy order: name, parent,
// sibling index, active, registered, record, vertices, pose; and the use count of the image.
class UndoRedoTest : public PlanningHttpTest {
protected:
    // Walks depth first, parents before children, so equal texts mean equal structure and order,
    // not just the same set of objects.
    std::string Snapshot() {
        // Images given back and taken again are fetched again: wait for them.
        EXPECT_TRUE(FramesUntil([&] { return loader->GetLoadedImgCount() == 0; }));
        std::ostringstream out;
        auto n = [](float v) { return v + 0.0f == 0.0f ? 0.0f : v; }; // no "-0"
        // A std::function, since the lambda calls itself by name and needs a declared type for
        // that.
        std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
            engine::GameObject* o = t->gameObject();
            // The walk starts at the jobsite's children, so every visited transform has a parent.
            // "found" means that the lookup by name gives this very object.
            out << o->name << " under " << t->parent()->gameObject()->name << " #" << t->GetSiblingIndex()
                << (o->activeSelf() ? " on" : " off")
                << (jobsite->FindGameObjectInJobSite(o->name) == o ? " found" : " lost");
            if (auto* logic = o->GetComponent<BasicObjectLogic>(); logic && logic->Settings())
                out << " " << engine::JsonRecord::Write(*logic->Settings());
            if (auto* filter = o->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh())
                for (const auto& v : filter->sharedMesh()->vertices())
                    out << " " << n(v.x) << "," << n(v.y) << "," << n(v.z);
            const auto p = t->localPosition();
            const auto r = t->localEulerAngles();
            const auto s = t->localScale();
            out << " p" << n(p.x) << "," << n(p.y) << "," << n(p.z) << " r" << n(r.x) << "," << n(r.y) << "," << n(r.z)
                << " s" << s.x << "," << s.y << "," << s.z << "\n";
            for (engine::Transform* child : t->children()) visit(child);
        };
        for (engine::Transform* child : jobsite->transform()->children()) visit(child);
        // Counted even when no object wears the image, so a use taken twice or not given back
        // makes the texts differ.
        out << "image uses " << loader->ImageUseCount(Url("/img/site.png"));
        return out.str();
    }
    // A group of two boxes (one wearing an image, one hidden) and a box beside it.
    void Site() {
        // Parents are sent before their children, because a record names its parent by ID.
        Send("AddObject", R"({"ID":10,"Type":"Complex","Parent":"Jobsite","Rotation":90,"X":3})");
        Send("AddObject", R"({"ID":11,"Type":"Box","Parent":"10","ImageURL":")" + Url("/img/site.png") + R"("})");
        Send("AddObject", R"({"ID":12,"Type":"Box","Parent":"10","X":4,"TopOffset":{"X":0,"Y":1,"Z":0}})");
        Send("AddCrane", R"({"ID":"C1"})");
        Send("AddCraneLevel", R"({"ID":"C1_L4","Parent":"C1","Level":4,"Y":10})");
        Send("AddObject", R"({"ID":14,"Type":"Ground","Parent":"Jobsite","OriginX":10,"X":5,"Rotation":90})");
        Send("AddObject", R"({"ID":13,"Type":"Box","Parent":"Jobsite","X":-4,"strColor":"#00FF00"})");
        Object(12)->SetActive(false);
        ASSERT_TRUE(FramesUntil([&] { return Box(11)->ImageFinishedLoading(); }));
    }
};

// The name becomes the test's suffix, so it must be unique in the table and hold only letters,
// digits or underscores.
struct UndoCase {
    const char* name;
    const char* keyword;
    const char* json;
};
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoRedoTable : public UndoRedoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoRedoTable, UndoRestoresAndRedoRepeats) {
    Site();
    Frame();
    const std::string before = Snapshot();
    Send(GetParam().keyword, GetParam().json);
    Frame();
    const std::string after = Snapshot();
    // A command that did nothing would leave both texts equal and pass the undo check below
    // without proving anything.
    ASSERT_NE(before, after);

    commander->UndoLastCommand();
    Frame();
    EXPECT_EQ(Snapshot(), before);
    commander->RedoLastUndoneCommand();
    Frame();
    EXPECT_EQ(Snapshot(), after);
    // Undo and redo within one frame.
    commander->UndoLastCommand();
    // No frame runs between the two calls, so redo must cope with whatever undo has left for the
    // next frame.
    commander->RedoLastUndoneCommand();
    Frame();
    EXPECT_EQ(Snapshot(), after);
}

// Each case runs on a new Site(): an added ID must be free there (20, C2, C1_L9), other IDs must
// exist. A new case must also change something that Snapshot() prints, or the ASSERT_NE fails.
INSTANTIATE_TEST_SUITE_P(
    Commands, UndoRedoTable,
    ::testing::Values(
        UndoCase{"AddObject", "AddObject", R"({"ID":20,"Type":"Box","Parent":"10","Length":2})"},
        UndoCase{"EditObject", "EditObject",
                 R"({"ID":13,"Type":"Box","Length":10,"strColor":"#FF0000","TopOffset":{"X":1,"Y":0,"Z":0}})"},
        UndoCase{"EditObjectParent", "EditObject", R"({"ID":13,"Type":"Box","Parent":"10"})"},
        // Undo puts it back first among its siblings.
        UndoCase{"EditObjectParentOfAFirstChild", "EditObject", R"({"ID":11,"Type":"Box","Parent":"Jobsite"})"},
        UndoCase{"RemoveObject", "RemoveObject", R"({"ID":10})"},
        UndoCase{"RemoveObjectLeaf", "RemoveObject", R"({"ID":11})"},
        UndoCase{"ClearSubObjects", "ClearSubObjects", R"({"ID":10})"},
        UndoCase{"CompleteComplexObject", "CompleteComplexObject", R"({"ID":10})"},
        UndoCase{"AddCrane", "AddCrane", R"({"ID":"C2"})"},
        UndoCase{"AddCraneLevel", "AddCraneLevel", R"({"ID":"C1_L9","Parent":"C1_L4","Level":9,"X":2})"},
        UndoCase{"EditCraneLevel", "EditCraneLevel", R"({"ID":"C1_L4","RotationY":90,"X":3})"},
        UndoCase{"RemoveGround", "RemoveObject", R"({"ID":14})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoRedoTest, UndoOfAWaitingModelCancelsIt) {
    Send("AddObject",
         R"({"ID":30,"Type":"Custom","Parent":"Jobsite","URL":")" + Url("/models/truck.engine3d") + R"("})");
    // Borrowed from the history. The undone command is kept for redo, so add can still be asked
    // after the undo.
    auto* add = dynamic_cast<AddObjectCommand*>(commander->ExecutedCommands().back().get());
    ASSERT_TRUE(add->IsWaiting());
    commander->UndoLastCommand();
    EXPECT_FALSE(add->IsWaiting());
    // Lets the download run out after the cancel, to show that a model arriving late makes no
    // object.
    ASSERT_TRUE(FramesUntil([&] { return loader->GetLoadingUrlCount() == 0; }));
    Frame(2);
    EXPECT_EQ(Object(30), nullptr);
    // Redo: the bundle is cached now, so the model is made at once.
    commander->RedoLastUndoneCommand();
    ASSERT_NE(Object(30), nullptr);
    EXPECT_TRUE(jobsite->IsRegistered("30"));
}

TEST_F(UndoRedoTest, ARemovedTreeIsDestroyedWhenTheHistoryIsCleared) {
    Site();
    Send("RemoveObject", R"({"ID":10})");
    auto* remove = dynamic_cast<RemoveObjectCommand*>(commander->ExecutedCommands().back().get());
    // Turns false once the object is destroyed, so the test can see the destruction from outside.
    engine::Ref<engine::GameObject> kept = remove->KeptObject();
    ASSERT_TRUE(kept);
    EXPECT_EQ(loader->ImageUseCount(Url("/img/site.png")), 0);
    // The command is not used past this call, which empties the history that holds it; the next
    // frame lets the destruction happen.
    commander->ClearCommands();
    Frame();
    EXPECT_FALSE(kept);
    EXPECT_EQ(RemoveObjectCommand::MasterRemoved()->transform()->childCount(), 0);
}

TEST_F(UndoRedoTest, ResetSceneEmptiesTheJobsiteAndOneUndoBringsEverythingBack) {
    Site();
    Frame();
    const std::string before = Snapshot();
    // Site() has added steps of its own, so the reset is measured from here: exactly one more,
    // however many objects it removes.
    const size_t steps = undoCount();
    Send("ResetScene", "{}");
    Frame();
    EXPECT_EQ(jobsite->transform()->childCount(), 0);
    EXPECT_EQ(undoCount(), steps + 1);
    commander->UndoLastCommand();
    Frame();
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
} // namespace vqtest
