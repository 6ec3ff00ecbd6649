// The host's MIDI through the render path into a Ruby component's event method: the
// audio thread allocates nothing (the interpreter's thread does the Ruby work).
#include "catalogue/types/ConnectorType.h"
#include "devices/host/HostMidiEventPool.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/shell/plugin/AllocationCount.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RubyRenderAllocationTest : public ::testing::Test, protected RenderBench {
protected:
    ScopedRunMode m_mode{kRunModeVst3};
    ScopedEngineSettings m_settings;
};

} // namespace

TEST_F(RubyRenderAllocationTest, HostMidiIntoARubyComponentAllocatesNothingOnTheAudioThread)
{
    MakeEndPoints(2, 2);
    Link(hostIn, 0, hostOut, 0);
    bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctMidi, "m"}}, {{ctString, "s"}});
    bench.Catalogue().Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    auto* ruby = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    ruby->SetCode(CString("$notes = []; def event(c, v, t); $notes << v.data1; end; nil"));
    ruby->RunCode(false, true);
    ASSERT_EQ(std::string(ruby->GetStatusText()), "");
    Synth().LinkHostMidiInput(ruby, 0, "Midi");
    Synth().Recompile(true);

    const auto block = [&](int first) {
        // As the shell splits a block at each of its events.
        for (int e = 0; e < 4; ++e) {
            CMidiMessage note;
            note.InitShort(0x90, BYTE(first + e), 100);
            Render(e * 64, 64);
            Synth().ReceiveHostMidi(&note);
        }
        Render(0, kBlock);
    };
    block(60); // the first block makes what lives for good (proxies, queue room, the kept job)
    EXPECT_EQ(AllocationsOnThisThread([&] { block(70); }), 0);
    auto job = EvalJob("$notes.inspect");
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(job->result, "[60, 61, 62, 63, 70, 71, 72, 73]");
    EXPECT_EQ(CHostMidiEvent::CountSlotsInUse(), 0);
}
