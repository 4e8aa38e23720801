// The commander's history when commands throw, and its length limit.
#include "core/commands/Commander.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "core/commands/LoadFileCommand.h"
#include "core/support/PipelineFixture.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"

namespace {

using vqtest::PipelineTest;

enum class ThrowIn { Execute, NestedExecute, Undo, Redo };

const char* NameOf(ThrowIn where) {
    switch (where) {
    case ThrowIn::Execute:
        return "Execute";
    case ThrowIn::NestedExecute:
        return "NestedExecute";
    case ThrowIn::Undo:
        return "Undo";
    case ThrowIn::Redo:
        return "Redo";
    }
    return "Unknown";
}

void PrintTo(ThrowIn where, std::ostream* os) { *os << NameOf(where); }

// Throws at one step; on its way into NestedExecute it first issues a keyword
// call, so the commander has a nested command in flight when the throw comes.
class ThrowingCommand : public AbstractCommand {
public:
    ThrowingCommand(ThrowIn where, CommLineIn* entry) : AbstractCommand(nullptr), where_(where), entry_(entry) {}
    bool Execute() override {
        ++executions;
        if (where_ == ThrowIn::NestedExecute) {
            entry_->SetViewMode(R"({"ViewMode":2})");
            throw std::runtime_error("lost the crane");
        }
        if (where_ == ThrowIn::Execute || (where_ == ThrowIn::Redo && executions > 1))
            throw std::runtime_error("lost the crane");
        return true;
    }
    void Undo() override {
        if (where_ == ThrowIn::Undo) throw std::runtime_error("lost the crane");
    }
    std::string_view CommandClass() const override { return "ThrowingCommand"; }
    int executions = 0;

private:
    ThrowIn where_;
    CommLineIn* entry_;
};

class CommanderThrowTest : public PipelineTest, public ::testing::WithParamInterface<ThrowIn> {};

TEST_P(CommanderThrowTest, TheNextCommandIsAnOrdinaryStep) {
    engine::LogCapture log;
    auto throwing = std::make_shared<ThrowingCommand>(GetParam(), entry);
    const bool executes = GetParam() == ThrowIn::Undo || GetParam() == ThrowIn::Redo;
    EXPECT_EQ(commander->ExecuteCommand(throwing), executes);
    if (GetParam() == ThrowIn::Undo) commander->UndoLastCommand();
    if (GetParam() == ThrowIn::Redo) {
        commander->UndoLastCommand();
        commander->RedoLastUndoneCommand();
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "ThrowingCommand.")) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains("lost the crane"));
    const size_t steps = undoCount();
    EXPECT_EQ(steps, 0u); // the thrower is not recorded

    Send("SetViewMode", R"({"ViewMode":5})");
    EXPECT_EQ(mode(), 5);
    ASSERT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(commander->ExecutedCommands().back()->CommandClass(), "ChangeUserModeCommand");
    EXPECT_EQ(redoCount(), 0u);
    Send("SetViewMode", R"({"ViewMode":3})");
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), 5);
    EXPECT_EQ(redoCount(), 1u);
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(undoCount(), steps + 2);
}

INSTANTIATE_TEST_SUITE_P(Throws, CommanderThrowTest,
                         ::testing::Values(ThrowIn::Execute, ThrowIn::NestedExecute, ThrowIn::Undo, ThrowIn::Redo),
                         [](const ::testing::TestParamInfo<ThrowIn>& info) { return std::string(NameOf(info.param)); });

// Counts how often the commander released it.
class KeptCommand : public AbstractCommand {
public:
    explicit KeptCommand(int* released, std::shared_ptr<AbstractParameter> record = nullptr)
        : AbstractCommand(std::move(record)), released_(released) {}
    void Release() override {
        ++*released_;
        AbstractCommand::Release();
    }
    std::string_view CommandClass() const override { return "KeptCommand"; }

private:
    int* released_;
};

TEST_F(PipelineTest, HistoryKeepsTheLastThousandStepsAndReleasesTheOldest) {
    EXPECT_EQ(commander->maxUndoSteps, 1000);
    engine::LogCapture log;
    std::vector<int> released(1003, 0);
    std::vector<std::weak_ptr<AbstractCommand>> kept;
    for (int& r : released) {
        auto command = std::make_shared<KeptCommand>(&r);
        kept.push_back(command);
        commander->ExecuteCommand(command);
    }
    ASSERT_EQ(undoCount(), 1000u);
    EXPECT_EQ(commander->ExecutedCommands().front(), kept[3].lock());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(released[i], 1) << i;
        EXPECT_TRUE(kept[i].expired()) << i; // the commander held the only reference
    }
    EXPECT_EQ(released[3], 0);
    int limitLines = 0;
    for (const std::string& text : log.Texts())
        limitLines += text.find("keeps the last 1000 steps") != std::string::npos;
    EXPECT_EQ(limitLines, 1);

    // Undone steps that a new command drops, and ClearCommands, release the same way.
    commander->UndoLastCommand();
    commander->ExecuteCommand(std::make_shared<KeptCommand>(&released[0]));
    EXPECT_EQ(released[1002], 1);
    commander->ClearCommands();
    EXPECT_EQ(released[3], 1);
    EXPECT_EQ(released[0], 2);
    EXPECT_EQ(undoCount(), 0u);
}

// A step whose record holds `bytes` of text.
std::shared_ptr<KeptCommand> HeavyCommand(int* released, size_t bytes) {
    auto record = std::make_shared<LoadFileParameter>();
    record->URL.assign(bytes, 'u');
    return std::make_shared<KeptCommand>(released, record);
}

TEST_F(PipelineTest, HistoryMemoryIsCappedDroppingTheOldestStepsButNeverTheNewest) {
    EXPECT_EQ(commander->maxUndoMegabytes, 256);
    commander->maxUndoMegabytes = 1;
    engine::LogCapture log;
    std::vector<int> released(6, 0);
    for (int i = 0; i < 5; ++i) commander->ExecuteCommand(HeavyCommand(&released[i], 300 << 10));
    // Three 300 KB steps fit in 1 MB, a fourth does not.
    EXPECT_EQ(undoCount(), 3u);
    EXPECT_EQ(released, (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_LE(commander->heldBytes(), size_t(1) << 20);
    EXPECT_GE(commander->heldBytes(), size_t(900) << 10);
    // Undo and redo move steps between the lists without counting them twice.
    commander->UndoLastCommand();
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(undoCount(), 3u);
    EXPECT_EQ(released[2], 0);
    // One step over the whole cap is still kept, alone.
    commander->ExecuteCommand(HeavyCommand(&released[5], 2 << 20));
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(released, (std::vector<int>{1, 1, 1, 1, 1, 0}));
    int limitLines = 0;
    for (const std::string& text : log.Texts())
        limitLines += text.find("the undo history holds at most 1 MB; older steps are dropped") != std::string::npos;
    EXPECT_EQ(limitLines, 1);
    commander->ClearCommands();
    EXPECT_EQ(commander->heldBytes(), 0u);
}

// A list holds its commands and their records, far more than its text.
TEST_F(PipelineTest, AListStepCountsTheCommandsItKeeps) {
    std::string batch;
    for (int i = 0; i < 2000; ++i) batch += "SetViewMode: {&apos;ViewMode&apos;:" + std::to_string(1 + i % 4) + "} \n";
    Send("ExecuteBatch", batch);
    ASSERT_EQ(undoCount(), 1u);
    EXPECT_GT(commander->heldBytes(), 2000u * 128u);
    EXPECT_GT(commander->heldBytes(), batch.size());
}

TEST_F(PipelineTest, ASmallerLimitDropsTheOldestStepFirst) {
    commander->maxUndoSteps = 2;
    for (int m : {1, 2, 3}) Send("SetViewMode", "{\"ViewMode\":" + std::to_string(m) + "}");
    ASSERT_EQ(undoCount(), 2u);
    commander->UndoLastCommand();
    commander->UndoLastCommand();
    commander->UndoLastCommand(); // the first step is gone
    EXPECT_EQ(mode(), 1);
}

TEST_F(PipelineTest, ALongRunKeepsExactlyTheLastStepsInOrder) {
    // Far past the limit, with undo and redo in between, the history is the
    // newest steps oldest first, and every dropped step was released once.
    commander->maxUndoSteps = 5;
    std::vector<int> released(40, 0);
    std::vector<std::shared_ptr<AbstractCommand>> sent;
    for (size_t i = 0; i < released.size(); ++i) {
        sent.push_back(std::make_shared<KeptCommand>(&released[i]));
        commander->ExecuteCommand(sent.back());
        if (i % 7 == 6) {
            commander->UndoLastCommand();
            commander->RedoLastUndoneCommand();
        }
        const size_t kept = std::min<size_t>(i + 1, 5);
        ASSERT_EQ(undoCount(), kept) << i;
        for (size_t k = 0; k < kept; ++k)
            EXPECT_EQ(commander->ExecutedCommands()[k], sent[i + 1 - kept + k]) << i << " " << k;
    }
    for (size_t i = 0; i < released.size(); ++i) EXPECT_EQ(released[i], i + 5 < released.size() ? 1 : 0) << i;
    for (int i = 0; i < 5; ++i) commander->UndoLastCommand();
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_EQ(redoCount(), 5u);
    commander->UndoLastCommand(); // nothing left to undo
    EXPECT_EQ(redoCount(), 5u);
}

} // namespace
