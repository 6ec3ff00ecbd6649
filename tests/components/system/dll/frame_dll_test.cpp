// The frame library component: a user library's function over the Frames that reach it,
// its stored body, the paths it may load, and what a busy interpreter leaves.
#include "tests/components/system/dll/FrameDllBench.h"
#include "engine/events/ThreadActivity.h"
#include "engine/synth/CEngineRegistry.h"
#include "platform/win/UiThread.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>

namespace {

const char* const kScale = CORVANE_FRAME_SCALE_LIBRARY;
const char* const kMarker = CORVANE_FRAME_MARKER_LIBRARY;

std::vector<BYTE> Body(const std::string& path, const std::string& name, const std::vector<UINT>& bits)
{
    return ArchiveBytes([&](CArchive& ar) {
        ar << CString(path.c_str()) << CString(name.c_str()) << INT(bits.size());
        for (UINT b : bits)
            ar << b;
    });
}

std::vector<UINT> Bits(std::initializer_list<float> values)
{
    std::vector<UINT> bits;
    for (float v : values)
        bits.push_back(std::bit_cast<UINT>(v));
    return bits;
}

class FrameDllTest : public ::testing::Test, protected FrameDllBench {
protected:
    // The body loaded as a plug-in's schematic loads it, then attached.
    void LoadStored(const std::string& path, const std::string& name, std::initializer_list<float> parameters)
    {
        LoadBody(frameDll, Body(path, name, Bits(parameters)));
        frameDll->Attach();
    }

    ScopedRunMode m_mode{kRunModeVst3};
};

TEST_F(FrameDllTest, TheFunctionScalesEachFrameAndANewCountGetsItsOwnBlock)
{
    LoadStored(kScale, "Scale", {2.0f, 7.0f});
    ASSERT_TRUE(frameDll->HasFunction());
    SendCounting(128);
    EXPECT_EQ(ScaleVariable("lastCount"), 128);
    EXPECT_EQ(ScaleVariable("lastParameterCount"), 2);
    SendCounting(256);
    EXPECT_EQ(ScaleVariable("lastCount"), 256);
    SendCounting(128);
    EXPECT_EQ(TakeRecorded(), "[[128, 2.0, 256.0], [256, 2.0, 512.0], [128, 2.0, 256.0]]");
    // Every frame left in the one Frame the component holds, not the one it was sent.
    EXPECT_EQ(Eval("$got = []; def event(c, v, t); $got << v.object_id; end; nil"), "");
    SendCounting(4);
    SendCounting(4);
    EXPECT_EQ(Eval("$got.uniq.size"), "1");
    EXPECT_EQ(frameDll->CountMissedFrames(), 0);
}

TEST_F(FrameDllTest, WithoutTheLibraryOrTheFunctionTheFramePassesUnchanged)
{
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {kScale, "NoSuchFunction"}, {kScale, ""}, {"/nonexistent/libnothing.so", "Scale"}, {"", "Scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.name);
        LoadStored(c.path, c.name, {3.0f});
        EXPECT_FALSE(frameDll->HasFunction());
        SendCounting(16);
        EXPECT_EQ(TakeRecorded(), "[[16, 1.0, 16.0]]");
    }
}

TEST_F(FrameDllTest, OnlyFramesAreProcessedAndOtherValuesAreIgnored)
{
    LoadStored(kScale, "Scale", {2.0f});
    for (const char* value : {"nil", "[1.0, 2.0]", "5", "'text'", "false"}) {
        Send(value);
        EXPECT_EQ(TakeRecorded(), "[]") << value;
    }
    Send("f = Frame.new(0); f");
    EXPECT_EQ(TakeRecorded(), "[[0, nil, nil]]");
    EXPECT_EQ(frameDll->CountMissedFrames(), 0);
}

TEST_F(FrameDllTest, InTheEditorThePathNameAndParametersComeFromTheInputs)
{
    ScopedRunMode editor(kRunModeEditor);
    SetInputs(kScale, "Scale", {3.0f});
    ASSERT_TRUE(frameDll->HasFunction());
    SendCounting(8);
    // A missing name finds nothing; an absent array leaves no parameters.
    SetInputs(kScale, "Missing", {3.0f});
    EXPECT_FALSE(frameDll->HasFunction());
    SendCounting(8);
    SetInputs(kScale, "Scale", {});
    source->floats.reset();
    frameDll->L2R_TriggerId(frameDll->NextTriggerId(), 3);
    SendCounting(8);
    EXPECT_EQ(ScaleVariable("lastParameterCount"), 0);
    EXPECT_EQ(TakeRecorded(), "[[8, 3.0, 24.0], [8, 1.0, 8.0], [8, 1.0, 8.0]]");
}

// In the editor another component may release a library this one calls: the registry
// drops the function before it frees the library, so later frames pass unchanged instead
// of calling into unmapped code, and naming the path again loads it anew.
TEST_F(FrameDllTest, AReleaseOfItsLibraryDropsTheFunctionFirst)
{
    ScopedRunMode editor(kRunModeEditor);
    SetInputs(kScale, "Scale", {3.0f});
    ASSERT_TRUE(frameDll->HasFunction());
    Synth().GetLibraryRegistry()->ReleaseDll(kScale, nullptr);
    EXPECT_FALSE(frameDll->HasFunction());
    SendCounting(4);
    EXPECT_EQ(TakeRecorded(), "[[4, 1.0, 4.0]]");
    SetPath("");
    SetPath(kScale);
    EXPECT_TRUE(frameDll->HasFunction());
    SendCounting(4);
    EXPECT_EQ(TakeRecorded(), "[[4, 3.0, 12.0]]");
}

// Loading a library runs its constructors: a plug-in loads only the path its schematic
// stored, whatever a String input names later; the editor loads what it is given.
TEST_F(FrameDllTest, APlugInLoadsOnlyItsStoredPath)
{
    ScratchFolder folder;
    const std::string marker = (std::filesystem::path(folder.Path()) / "loaded").string();
    ASSERT_EQ(setenv("CORVANE_TEST_LOAD_MARKER", marker.c_str(), 1), 0);
    LoadStored(kScale, "Scale", {2.0f});
    SetPath(kMarker);
    EXPECT_FALSE(frameDll->HasFunction());
    EXPECT_FALSE(std::filesystem::exists(marker));
    SendCounting(4);
    EXPECT_EQ(TakeRecorded(), "[[4, 1.0, 4.0]]");
    SetPath(kScale);
    EXPECT_TRUE(frameDll->HasFunction());

    ScopedRunMode editor(kRunModeEditor);
    SetPath(kMarker);
    EXPECT_TRUE(frameDll->HasFunction());
    EXPECT_TRUE(std::filesystem::exists(marker));
    SendCounting(4);
    EXPECT_EQ(TakeRecorded(), "[[4, -1.0, -4.0]]");
    unsetenv("CORVANE_TEST_LOAD_MARKER");
}

// Loading runs a library's constructors and reads files: never inside a block. A path
// that arrives there is read and loaded by the UI thread, and the frames in between pass
// unchanged rather than through the function of the old path.
TEST_F(FrameDllTest, APathChangedInABlockIsReadAndLoadedByTheUiThread)
{
    ScopedRunMode editor(kRunModeEditor);
    SetInputs(kScale, "Scale", {2.0f});
    ASSERT_TRUE(frameDll->HasFunction());
    {
        const ThreadActivityScope block(ThreadActivity::audioBlock);
        SetPath(kMarker);
    }
    EXPECT_FALSE(frameDll->HasFunction());
    EXPECT_EQ(std::string(frameDll->GetLibraryPath()), kScale);
    SendCounting(4);
    EXPECT_EQ(TakeRecorded(), "[[4, 1.0, 4.0]]");

    UiThread::RunOneDrain();
    EXPECT_EQ(std::string(frameDll->GetLibraryPath()), kMarker);
    EXPECT_TRUE(frameDll->HasFunction());
    SendCounting(4);
    EXPECT_EQ(TakeRecorded(), "[[4, -1.0, -4.0]]");
}

TEST_F(FrameDllTest, TheBodyRoundTripsByteExact)
{
    const std::vector<UINT> odd = {0x7FA00001u, 0x80000000u, 0x00000001u, 0xFFFFFFFFu, 0x3F800000u};
    for (const std::vector<UINT>& bits : {std::vector<UINT>{}, odd}) {
        const std::vector<BYTE> body = Body("/some/where/lib.so", "Scale", bits);
        LoadBody(frameDll, body);
        EXPECT_EQ(SaveBody(frameDll), body) << bits.size();
    }
}

TEST_F(FrameDllTest, ABadBodyFailsTheLoadAndChangesNothing)
{
    const std::vector<BYTE> good = Body("/kept.so", "Kept", Bits({4.0f}));
    LoadBody(frameDll, good);
    const auto withCount = [](INT count, int floats) {
        return ArchiveBytes([&](CArchive& ar) {
            ar << CString("/bad.so") << CString("Bad") << count;
            for (int i = 0; i < floats; ++i)
                ar << 1.0f;
        });
    };
    std::vector<BYTE> truncated = good;
    truncated.resize(truncated.size() - 2);
    const std::vector<BYTE> bodies[] = {
        withCount(-1, 0), withCount(INT(0x80000000), 4), withCount(3, 2), withCount(0x40000000, 1), truncated, {},
    };
    for (const std::vector<BYTE>& body : bodies) {
        EXPECT_THROW(LoadBody(frameDll, body), CArchiveException) << body.size();
        EXPECT_EQ(SaveBody(frameDll), good) << body.size();
    }
}

TEST_F(FrameDllTest, FramesTheBusyInterpreterDoesNotTakeAreCountedAndNothingIsSent)
{
    LoadStored(kScale, "Scale", {2.0f});
    sender->SetCode(CString("f = Frame.new(4); output(0, f)"));
    ASSERT_TRUE(sender->RunCode(false, true));
    {
        HeldInterpreter held;
        Render(0, kBlock);
    }
    Render(0, kBlock);
    EXPECT_EQ(frameDll->CountMissedFrames(), 1);
    EXPECT_EQ(TakeRecorded(), "[]");
    // The next frame goes through again. The sender's own release job was dropped too,
    // which switched that Ruby component off: a fresh one sends it.
    sender = MakeRuby("nil");
    Link(sender, 0, frameDll, 0);
    SendCounting(2);
    EXPECT_EQ(TakeRecorded(), "[[2, 2.0, 4.0]]");
}

TEST_F(FrameDllTest, AFrameOnTheAudioPathAllocatesNothing)
{
    LoadStored(kScale, "Scale", {2.0f});
    SendCounting(64);
    ASSERT_EQ(TakeRecorded(), "[[64, 2.0, 128.0]]");
    sender->SetCode(CString("f = Frame.new(64); 64.times { |i| f[i] = i + 1 }; output(0, f)"));
    ASSERT_TRUE(sender->RunCode(false, true));
    EXPECT_EQ(AllocationsOnThisThread([&] { Render(0, kBlock); }), 0);
    Render(0, kBlock);
    EXPECT_EQ(TakeRecorded(), "[[64, 2.0, 128.0]]");
}

// Its Frame is one of the host's global values from construction to destruction: the
// handle it frees is the next one the host gives out.
TEST_F(FrameDllTest, DestructionFreesTheHeldFrame)
{
    const int32_t spare = GetRubyHost().CreateGlobalValue(0);
    GetRubyHost().FreeGlobalValue(spare);
    auto* extra = bench.Make<CInstFrameDll>(CInstFrameDll::kTypeId);
    const int32_t taken = GetRubyHost().CreateGlobalValue(0);
    EXPECT_NE(taken, spare);
    GetRubyHost().FreeGlobalValue(taken);
    bench.Top()->GetContents().RemoveComponent(extra);
    delete extra;
    EXPECT_EQ(GetRubyHost().CreateGlobalValue(0), spare);
}

} // namespace
