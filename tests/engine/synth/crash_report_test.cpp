// A fault in compiled code becomes the engine's crash report on the engine's UI timer:
// the devices are closed, the report names the faulting instruction, and the audio
// device outputs are triggered to show it.
#include "engine/synth/CrashReportTimer.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"
#include "platform/win/Clock.h"
#include "platform/win/UiThread.h"
#include "tests/support/CompiledCodeFault.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// An output end point that records the triggers the engine sends to its first output.
struct TriggerLog {
    std::vector<std::pair<std::string, CallId>> triggers;
};

class RecordingDirectSoundOut final : public IDirectSoundOutputEndPoint {
public:
    explicit RecordingDirectSoundOut(TriggerLog& log) : m_log(log) {}
    int GetSelectedDeviceId() const override { return -1; }
    void CloseDevice() override {}
    IAudioOutputProcessing* Processing() override { return nullptr; }
    void FillSamples(int16_t*, int) const override {}
    void ToggleRow(int) override {}
    void TriggerFirstOutput(CallId id) override { m_log.triggers.emplace_back("DirectSound", id); }

private:
    TriggerLog& m_log;
};

class RecordingAsioOut final : public IAsioOutputEndPoint {
public:
    explicit RecordingAsioOut(TriggerLog& log) : m_log(log) {}
    int SelectedDriver() const override { return -1; }
    void SetDriverIndex(int) override {}
    void CloseDevice() override {}
    IAudioOutputProcessing* Processing() override { return nullptr; }
    void CopyOutputBuffers(float* const*, int, int) const override {}
    void TriggerFirstOutput(CallId id) override { m_log.triggers.emplace_back("ASIO", id); }

private:
    TriggerLog& m_log;
};

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAsmFaultRecord();
        SetClock(&clock);
        bench = std::make_unique<EngineBench>();
        SetEngineSeamObserver([this](const char* seam, const void*) {
            const std::string name = seam;
            if (name.find("Close") != std::string::npos)
                log.triggers.emplace_back(name, 0);
        });
    }
    void TearDown() override
    {
        SetEngineSeamObserver({});
        CSynth& synth = bench->Synth();
        synth.SetDSoundOut(nullptr);
        synth.SetAsioOut(nullptr);
        bench.reset();
        SetClock(nullptr);
        ClearAsmFaultRecord();
    }
    void Wait(uint32_t ms)
    {
        clock.now += uint64_t(ms) * 1000;
        UiThread::RunOneTick();
    }

    ManualClock clock;
    ScopedEngineSettings settings;
    std::unique_ptr<EngineBench> bench;
    TriggerLog log;
    RecordingDirectSoundOut directSound{log};
    RecordingAsioOut asio{log};
};

TEST_F(CrashReportTest, AFaultInCompiledCodeGivesTheReportOnTheEnginesTimer)
{
    CSynth& synth = bench->Synth();
    synth.SetDSoundOut(&directSound);
    synth.SetAsioOut(&asio);
    Wait(CrashReportTimer::kPeriodMs);
    EXPECT_TRUE(synth.GetCrashReport().IsEmpty()) << "no fault, no report";
    EXPECT_TRUE(log.triggers.empty());

    const auto code = FaultInCompiledCode();
    const CString expected = FormatAsmCrashReport(GetAsmFaultRecord());
    Wait(CrashReportTimer::kPeriodMs / 2);
    EXPECT_TRUE(synth.GetCrashReport().IsEmpty()) << "the report waits for the timer";
    Wait(CrashReportTimer::kPeriodMs / 2);
    EXPECT_STREQ(synth.GetCrashReport(), expected);
    const std::string report = synth.GetCrashReport().GetString();
    EXPECT_EQ(report.rfind("Stream assmembler code caused a crash\r\n", 0), 0u);
    EXPECT_NE(report.find(">>>  "), std::string::npos);
    // The devices close first; then the DirectSound output's first output is triggered,
    // then the ASIO output's, each with the engine's next call id.
    ASSERT_EQ(log.triggers.size(), 3u);
    EXPECT_EQ(log.triggers[0].first, "CSynth::CloseDSound+CloseAsio");
    EXPECT_EQ(log.triggers[1].first, "DirectSound");
    EXPECT_EQ(log.triggers[2].first, "ASIO");
    EXPECT_EQ(log.triggers[2].second, log.triggers[1].second + 1);
    EXPECT_EQ(synth.GetCallId(), log.triggers[2].second);

    // A waiting report is not made again.
    log.triggers.clear();
    Wait(CrashReportTimer::kPeriodMs);
    EXPECT_TRUE(log.triggers.empty());
    EXPECT_STREQ(synth.GetCrashReport(), expected);
}

TEST_F(CrashReportTest, CodeFreedBeforeTheTickGivesTheHeadingAlone)
{
    CSynth& synth = bench->Synth();
    {
        CrashReportTimer timer(&synth); // the single-shot entry
        timer.Tick();
        EXPECT_TRUE(synth.GetCrashReport().IsEmpty());
        FaultInCompiledCode(); // a recompile frees the code before the tick
        timer.Tick();
        EXPECT_STREQ(synth.GetCrashReport(), "Stream assmembler code caused a crash\r\n");
    }
    // The engine's own timer goes with the engine: a tick after it is gone touches nothing.
    bench.reset();
    bench = std::make_unique<EngineBench>();
    Wait(CrashReportTimer::kPeriodMs);
}

} // namespace
