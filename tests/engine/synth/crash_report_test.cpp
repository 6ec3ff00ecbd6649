// A fault in compiled code becomes the engine's crash report on the engine's UI timer:
// the devices are closed, the report names the faulting instruction, and the audio
// device outputs are triggered to show it.
#include "codegen/asm/run/AsmFaultFilter.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/run/CompiledCodeCall.h"
#include "engine/synth/CrashReportTimer.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/win/Clock.h"
#include "platform/win/UiThread.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

namespace {

// Runs code that loads through a null pointer at offset 2 and records the fault as the
// audio path does; returns the code.
std::unique_ptr<CExecutableBuffer> FaultInCompiledCode()
{
    const BYTE bytes[] = {0x31, 0xC0,  // xor eax,eax
                          0x8B, 0x00,  // mov eax,[rax]
                          0xC3};       // ret
    auto buffer = CExecutableBuffer::Create(int(sizeof bytes));
    std::memcpy(buffer->Data(), bytes, sizeof bytes);
    buffer->Seal();
    std::vector<BYTE> block(16384);
    AsmFault fault;
    EXPECT_FALSE(RunWithAsmFaultRecovery(
        [&] { CallCompiledCode(buffer->Data(), 0, block.data()); }, fault));
    AsmFaultFilter(fault.codeStart, fault.codeSize, fault.faultAddress);
    EXPECT_EQ(fault.faultAddress, buffer->Data() + 2);
    return buffer;
}

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAsmFaultRecord();
        SetClock(&clock);
        bench = std::make_unique<EngineBench>();
        SetEngineSeamObserver([this](const char* seam, const void*) {
            const std::string name = seam;
            if (name.find("Crash") != std::string::npos || name.find("Close") != std::string::npos)
                seams.push_back(name);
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
    std::vector<std::string> seams;
    int outputStandIn[2] = {};
};

TEST_F(CrashReportTest, AFaultInCompiledCodeGivesTheReportOnTheEnginesTimer)
{
    CSynth& synth = bench->Synth();
    synth.SetDSoundOut(reinterpret_cast<IDirectSoundOutputEndPoint*>(&outputStandIn[0]));
    synth.SetAsioOut(reinterpret_cast<IAsioOutputEndPoint*>(&outputStandIn[1]));
    Wait(CrashReportTimer::kPeriodMs);
    EXPECT_TRUE(synth.GetCrashReport().IsEmpty()) << "no fault, no report";
    EXPECT_TRUE(seams.empty());

    const auto code = FaultInCompiledCode();
    const CString expected = FormatAsmCrashReport(GetAsmFaultRecord());
    Wait(CrashReportTimer::kPeriodMs / 2);
    EXPECT_TRUE(synth.GetCrashReport().IsEmpty()) << "the report waits for the timer";
    Wait(CrashReportTimer::kPeriodMs / 2);
    EXPECT_STREQ(synth.GetCrashReport(), expected);
    const std::string report = synth.GetCrashReport().GetString();
    EXPECT_EQ(report.rfind("Stream assmembler code caused a crash\r\n", 0), 0u);
    EXPECT_NE(report.find(">>>  "), std::string::npos);
    EXPECT_EQ(seams, (std::vector<std::string>{"CSynth::CloseDSound+CloseAsio",
                                               "CInstStreamDirectSoundOut::TriggerCrashReport",
                                               "CInstStreamAsioOut::TriggerCrashReport"}));

    // A waiting report is not made again.
    seams.clear();
    Wait(CrashReportTimer::kPeriodMs);
    EXPECT_TRUE(seams.empty());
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
