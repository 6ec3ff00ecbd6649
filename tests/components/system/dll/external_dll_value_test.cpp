// The external-library component's Value rows: the Frames that reach a row go to the
// function as a block of their samples, its result leaves as a Frame on a Value event,
// other values are ignored, and the row's Frame is freed with the row.
#include "tests/components/system/dll/ValueRowBench.h"
#include "tests/ruby/host/RubyTestJobs.h"

#include <gtest/gtest.h>

namespace {

class ValueRowTest : public ::testing::Test, protected ValueRowBench {
protected:
    void SetUp() override { ASSERT_TRUE(library.Loaded()); }

    RowRecorder library{CORVANE_ROWS_LIBRARY};
};

TEST_F(ValueRowTest, EachFrameReachesTheFunctionWithItsCountAndComesBackDoubledAsAFrame)
{
    recorder->SetCode(CString("$got = []; $classes = []\n"
                              "def event(c, v, t); $classes << v.class.name; $got << v.to_array; end; nil"));
    ASSERT_TRUE(recorder->RunCode(false, true));
    SendCounting(128);
    CallFromRuby();
    EXPECT_EQ(library.BlockCount(0), 128);
    SendCounting(256);
    CallFromRuby();
    EXPECT_EQ(library.BlockCount(0), 256);
    EXPECT_EQ(TakeRecorded(), "[[128, 2.0, 256.0], [256, 2.0, 512.0]]");
    EXPECT_EQ(Eval("$classes.uniq.inspect"), "[\"Frame\"]");
    EXPECT_EQ(library.Count(), 1);
    // A trigger calls and fires the other rows; the Frame stays until a Value event.
    dll->L2R_TriggerId(dll->NextTriggerId(), 4);
    Render(0, kBlock);
    EXPECT_EQ(library.Calls(), 3);
    EXPECT_EQ(TakeRecorded(), "[]");
    CallFromRuby();
    EXPECT_EQ(TakeRecorded(), "[[256, 8.0, 2048.0]]") << "doubled in place by both calls";
    EXPECT_EQ(dll->CountMissedFrames(), 0);
}

TEST_F(ValueRowTest, ValuesThatAreNoFramesAreIgnored)
{
    for (const char* value : {"5", "[1.0, 2.0]", "'text'", "false"}) {
        Send(value);
        CallFromRuby();
        EXPECT_EQ(library.Input(0), nullptr) << value;
        EXPECT_EQ(library.BlockCount(0), -1) << value;
    }
    EXPECT_EQ(TakeRecorded(), "[]") << "a row without a Frame sends nothing";
    SendCounting(4);
    Send("[7.0]");
    CallFromRuby();
    EXPECT_EQ(library.BlockCount(0), 4) << "the row keeps the Frame it had";
    EXPECT_EQ(TakeRecorded(), "[[4, 2.0, 8.0]]");
}

// The count cell and the slots are the component's: a library that wrote over them
// finds them as they were at the next call.
TEST_F(ValueRowTest, TheCountCellAndTheSlotsAreRestoredForEachCall)
{
    SendCounting(8);
    CallFromRuby();
    ASSERT_EQ(library.BlockCount(0), 8);
    auto* block = static_cast<int32_t*>(library.Input(0));
    block[0] = 1 << 30;
    CallFromRuby();
    EXPECT_EQ(library.BlockCount(0), 8);
    EXPECT_EQ(TakeRecorded(), "[[8, 2.0, 16.0], [8, 4.0, 32.0]]");
}

TEST_F(ValueRowTest, FramesTheBusyInterpreterDoesNotTakeAreCounted)
{
    SendCounting(4);
    sender->SetCode(CString(("output(0, (" + CountingFrame(16) + "))").c_str()));
    ASSERT_TRUE(sender->RunCode(false, true));
    {
        HeldInterpreter held;
        Render(0, kBlock);
    }
    EXPECT_EQ(dll->CountMissedFrames(), 1);
    CallFromRuby();
    EXPECT_EQ(library.BlockCount(0), 4) << "the dropped frame left the row as it was";
    EXPECT_EQ(TakeRecorded(), "[[4, 2.0, 8.0]]");
}

TEST_F(ValueRowTest, FramesOnTheAudioPathAllocateNothing)
{
    SendCounting(64);
    CallFromRuby();
    ASSERT_EQ(TakeRecorded(), "[[64, 2.0, 128.0]]");
    sender->SetCode(CString(("output(0, (" + CountingFrame(64) + "))").c_str()));
    ASSERT_TRUE(sender->RunCode(false, true));
    ASSERT_TRUE(caller->RunCode(false, true));
    // The frame reaches the row, the call runs and the result is sent, in one block.
    EXPECT_EQ(AllocationsOnThisThread([&] { Render(0, kBlock); }), 0);
    Render(0, kBlock);
    EXPECT_EQ(TakeRecorded(), "[[64, 2.0, 128.0]]");
}

// The row's Frame is one of the host's global values while the row is a Value row: the
// handle it frees is the next one the host gives out. A queued event carrying it is
// cancelled first.
TEST_F(ValueRowTest, ARowThatChangesTypeOrGoesFreesItsFrame)
{
    const auto freesOne = [&](auto change) {
        const int32_t spare = GetRubyHost().CreateGlobalValue(0);
        GetRubyHost().FreeGlobalValue(spare);
        change();
        const int32_t next = GetRubyHost().CreateGlobalValue(0);
        GetRubyHost().FreeGlobalValue(next);
        return next != spare;
    };
    SendCounting(4);
    CallFromRuby();
    EXPECT_TRUE(freesOne([&] { dll->SetInputType(kRow, ctFloat); }));
    CallFromRuby();
    EXPECT_EQ(library.Input(0), nullptr);
    dll->SetInputType(kRow, ctValue);
    SendCounting(2);
    CallFromRuby();
    EXPECT_EQ(TakeRecorded(), "[[4, 2.0, 8.0], [2, 2.0, 4.0]]") << "a new Value row holds a Frame of its own";
    // A call between blocks leaves its Frame queued for the next block; when the row
    // goes first (its connector with it), the Frame does not arrive.
    dll->T_Event(nullptr, kRubyCall);
    Render(0, kBlock);
    EXPECT_EQ(TakeRecorded(), "[[2, 4.0, 8.0]]");
    dll->T_Event(nullptr, kRubyCall);
    EXPECT_TRUE(freesOne([&] { dll->RemoveRow(kRow); }));
    Render(0, kBlock);
    EXPECT_EQ(TakeRecorded(), "[]");
    EXPECT_EQ(dll->CountMissedFrames(), 0);
}

} // namespace
