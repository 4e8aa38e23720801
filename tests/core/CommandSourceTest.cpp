#include "core/commands/CommandSource.h"

#include "core/commands/CommandLog.h"
#include "core/support/PipelineFixture.h"
#include "engine/core/Debug.h"

namespace {

// A command that issues one nested keyword and counts its undos.
class Outer : public AbstractCommand {
public:
    explicit Outer(CommLineIn& entry) : AbstractCommand(nullptr), entry_(entry) {}
    bool Execute() override {
        entry_.SetViewMode(R"({"ViewMode":1})");
        return true;
    }
    void Undo() override { ++undos; }
    std::string_view CommandClass() const override { return "Outer"; }
    int undos = 0;

private:
    CommLineIn& entry_;
};

using CommandSourceTest = vqtest::PipelineTest;

TEST_F(CommandSourceTest, ARoomsCommandsAreLoggedAsTheRoomsAndKeepNoUndoStep) {
    CommandLog::SetEnabled(true);
    engine::LogCapture log;
    {
        CommandSource room(CommandSource::RoomOrigin("LOBBY"), false);
        Send("SetViewMode", R"({"ViewMode":1})");
    }
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_TRUE(log.Contains("Command (room LOBBY): SetViewMode"));
    Send("SetViewMode", R"({"ViewMode":0})");
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(log.Contains("Command (page): SetViewMode"));
    CommandLog::SetEnabled(false);
}

TEST_F(CommandSourceTest, ACommandWithoutAStepStillOwnsItsNestedCommands) {
    Send("SetViewMode", R"({"ViewMode":0})");
    commander->UndoLastCommand(); // one redo step waiting
    ASSERT_EQ(redoCount(), 1u);
    auto outer = std::make_shared<Outer>(*entry);
    commander->ExecuteCommandWithoutStep(outer);
    EXPECT_EQ(undoCount(), 0u); // neither the command nor its nested one became a step
    EXPECT_EQ(redoCount(), 1u); // and the redo list is left alone
    EXPECT_EQ(mode(), 1);
}

} // namespace
