// The stream bridges into and out of Ruby through the render path of an engine built in
// code, in a plug-in's run mode: frames of a block's samples to a Ruby component and back
// into a stream, the requests, and what a busy interpreter leaves.
#include "ruby/host/CRubyHost.h"
#include "tests/ruby/bridges/BridgeChain.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/shell/plugin/AllocationCount.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RubyStreamBridgeTest : public ::testing::Test, protected RenderBench {
protected:
    RubyStreamBridgeTest()
    {
        DefineBridgeTypes(bench.Catalogue());
        MakeEndPoints(1, 2);
    }

    CInstRubyEdit* MakeRuby(const std::string& code)
    {
        CInstRubyEdit* ruby = MakeRunRuby(*this, code.c_str());
        EXPECT_EQ(std::string(ruby->GetStatusText()), "") << code;
        return ruby;
    }

    // A block whose input sample i is base + i + 1; answers the output's first channel.
    std::vector<float> Block(float base, int count = kBlock)
    {
        Feed(base, count);
        Render(0, count);
        return std::vector<float>(out[0].begin(), out[0].begin() + count);
    }
    void Feed(float base, int count = kBlock)
    {
        for (int i = 0; i < count; ++i)
            in[0][size_t(i)] = base + float(i + 1);
    }

    static std::string Eval(const std::string& text)
    {
        auto job = EvalJob(text);
        EXPECT_TRUE(GetRubyHost().PostJob(job)) << text;
        return job->result;
    }

    // The host input through a frame bridge into a Ruby component that sends each frame on,
    // into the stream again, and out of the host output.
    void MakeRoundTrip()
    {
        const FrameRoundTrip chain =
            MakeFrameRoundTrip(*this, "$sizes = []; def event(c, v, t); $sizes << v.size; output(0, v); end; nil");
        toFrame = chain.toFrame;
        toMono = chain.toMono;
    }

    // A sender Ruby component into input 1 of a request bridge fed by the host input,
    // whose frames reach a recorder Ruby component.
    CInstRubyEdit* MakeRequestChain(const std::string& recorderCode)
    {
        CInstRubyEdit* sender = MakeRuby("nil");
        auto* request = bench.Make<CInstStreamToRuby>(CInstStreamToRuby::kRequestTypeId);
        CInstRubyEdit* recorder = MakeRuby(recorderCode);
        Link(hostIn, 0, request, 0);
        Link(sender, 0, request, 1);
        Link(request, 0, recorder, 0);
        Link(hostIn, 0, hostOut, 0);
        Synth().Recompile(true);
        return sender;
    }

    ScopedRunMode m_mode{kRunModeVst3};
    ScopedEngineSettings m_settings;
    CInstStreamToRuby* toFrame = nullptr;
    CInstStreamRubyToMono* toMono = nullptr;
};

std::vector<float> Expected(float base, int count = RenderBench::kBlock)
{
    std::vector<float> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[size_t(i)] = base + float(i + 1);
    return samples;
}

} // namespace

TEST_F(RubyStreamBridgeTest, AFrameRoundTripRepeatsTheInputOneBlockLaterWithoutAllocating)
{
    MakeRoundTrip();
    EXPECT_EQ(Block(0.0f), std::vector<float>(size_t(kBlock), 0.0f));
    for (int b = 1; b < 4; ++b)
        EXPECT_EQ(Block(1000.0f * float(b)), Expected(1000.0f * float(b - 1))) << "block " << b;
    Feed(9000.0f);
    EXPECT_EQ(AllocationsOnThisThread([&] { Render(0, kBlock); }), 0);
    EXPECT_EQ(Block(0.0f), Expected(9000.0f));
    EXPECT_EQ(Eval("$sizes.inspect"), "[256, 256, 256, 256, 256]");
    EXPECT_EQ(toFrame->CountMissedFrames(), 0);
}

TEST_F(RubyStreamBridgeTest, ABusyInterpreterMissesFramesAndTheRingReplaysEvery8192Samples)
{
    MakeRoundTrip();
    Block(0.0f);
    ASSERT_EQ(Block(1000.0f), Expected(0.0f));
    // The interpreter is held from here on: no frame reaches the ring any more.
    HeldInterpreter busy;
    std::vector<std::vector<float>> held;
    for (int b = 0; b < CInstStreamRubyToMono::kRingSize / kBlock; ++b)
        held.push_back(Block(5000.0f));
    busy.Release();
    EXPECT_GT(toFrame->CountMissedFrames(), 0);
    // Block 1 played ring samples 256..511; 8192 samples later they come round again.
    EXPECT_EQ(held.back(), Expected(0.0f));
    EXPECT_EQ(held.front(), std::vector<float>(size_t(kBlock), 0.0f));
}

TEST_F(RubyStreamBridgeTest, ADeliveredArrayPlaysItsConvertedElementsEndingWithTheBlock)
{
    toMono = bench.Make<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
    CInstRubyEdit* sender = MakeRuby("nil");
    Link(sender, 0, toMono, 0);
    Link(toMono, 0, hostOut, 0);
    Synth().Recompile(true);
    Block(0.0f);
    struct Case {
        const char* value;
        std::vector<float> tail; // the last samples of the next block
    };
    const Case cases[] = {
        {"[0.5, 2, '0.25', true, nil]", {0.5f, 2.0f, 0.25f, 1.0f, 0.0f}},
        {"['x', ' +1.5e1y', false, 2**70, -3]", {0.0f, 15.0f, 0.0f, 1180591620717411303424.0f, -3.0f}},
        {"f = Frame.new(3); f[0] = 7; f[1] = 8; f[2] = 9; f", {7.0f, 8.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        sender->SetCode(CString((std::string("output(0, (") + c.value + "))").c_str()));
        ASSERT_TRUE(sender->RunCode(false, true)) << c.value;
        const std::vector<float> played = Block(0.0f);
        const std::vector<float> tail(played.end() - long(c.tail.size()), played.end());
        EXPECT_EQ(tail, c.tail) << c.value;
    }
}

TEST_F(RubyStreamBridgeTest, ARequestBridgeAsksOncePerBlockWithItsCount)
{
    auto* request = bench.Make<CInstStreamRubyToMono>(CInstStreamRubyToMono::kRequestTypeId);
    CInstRubyEdit* ruby = MakeRuby("$asked = []; def event(c, v, t); $asked << v; end; nil");
    auto* player = bench.Make<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
    Link(request, 0, ruby, 0);
    Link(hostIn, 0, hostOut, 0);
    Link(player, 0, hostOut, 1);
    Synth().Recompile(true);
    for (int count : {64, 128, 256, 32})
        Render(0, count);
    EXPECT_EQ(Eval("$asked.inspect"), "[64, 128, 256, 32]");
    EXPECT_EQ(request->CountMissedRequests(), 0);
    // The largest block places what arrives; a play bridge asks for nothing.
    EXPECT_EQ(player->GetLargestBlock(), 256);
    EXPECT_EQ(player->CountMissedRequests(), 0);
}

TEST_F(RubyStreamBridgeTest, AFrameOnRequestIsClampedAndNonIntegersSendNothing)
{
    CInstRubyEdit* sender = MakeRequestChain("$sizes = []; def event(c, v, t); $sizes << v.size; end; nil");
    struct Case {
        const char* request;
        const char* sizes;
    };
    const Case cases[] = {
        {"5000", "[4096]"}, {"12", "[12]"}, {"0", "[]"}, {"nil", "[]"}, {"'12'", "[]"},
        {"-3", "[]"}, {"12.0", "[]"}, {"2**70", "[4096]"}, {"-(2**70)", "[]"},
    };
    Render(0, kBlock);
    for (const Case& c : cases) {
        ASSERT_EQ(Eval("$sizes.clear; nil"), "");
        sender->SetCode(CString((std::string("output(0, (") + c.request + "))").c_str()));
        ASSERT_TRUE(sender->RunCode(false, true)) << c.request;
        Render(0, kBlock);
        Render(0, kBlock);
        EXPECT_EQ(Eval("$sizes.inspect"), c.sizes) << c.request;
    }
    // Only on request: blocks alone send nothing.
    Render(0, kBlock);
    EXPECT_EQ(Eval("$sizes.inspect"), "[]");
}

TEST_F(RubyStreamBridgeTest, TheNewestSamplesOfARequestComeOldestFirstAcrossTheRingsEnd)
{
    CInstRubyEdit* sender = MakeRequestChain("$last = nil; def event(c, v, t); $last = v.to_array; end; nil");
    // 17 blocks of 256 leave the write position at 256 of the 4096 samples.
    for (int b = 0; b < 17; ++b)
        Block(1000.0f * float(b));
    sender->SetCode(CString("output(0, 300)"));
    ASSERT_TRUE(sender->RunCode(false, true));
    Render(0, 0);
    Render(0, 0);
    EXPECT_EQ(Eval("$last[0, 3].inspect + $last[-1].inspect + $last.size.inspect"),
              "[15213.0, 15214.0, 15215.0]16256.0300");
}

// The pool of a bridge outlives it while the scheduler still holds one of its events.
TEST_F(RubyStreamBridgeTest, AFrameQueuedWhenItsBridgeIsDeletedGoesWithoutBeingDelivered)
{
    MakeRoundTrip();
    Block(0.0f);
    Block(1000.0f); // its frame waits for the next block
    ASSERT_EQ(Eval("$sizes.inspect"), "[256]");
    bench.Top()->GetContents().RemoveComponent(toFrame);
    delete toFrame;
    toFrame = nullptr;
    Block(2000.0f);
    Block(3000.0f);
    EXPECT_EQ(Eval("$sizes.inspect"), "[256]");
}

// A frame is placed one largest block (256 at the start) ahead of the sample read next:
// frames of 64 samples play four blocks later.
TEST_F(RubyStreamBridgeTest, ShortBlocksArriveOneLargestBlockAhead)
{
    MakeRoundTrip();
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(Block(100.0f * float(b), 64), std::vector<float>(64, 0.0f)) << "block " << b;
    for (int b = 4; b < 8; ++b)
        EXPECT_EQ(Block(100.0f * float(b), 64), Expected(100.0f * float(b - 4), 64)) << "block " << b;
    EXPECT_EQ(toMono->GetLargestBlock(), 256);
}
