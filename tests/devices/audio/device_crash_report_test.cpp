// A fault in compiled code reaches the schematic through the audio device outputs: the
// engine's crash report triggers the DirectSound output's first output, then the ASIO
// output's, and a text component downstream reads the report from either.
#include "engine/protocol/CConnectorIn.h"
#include "engine/synth/CrashReportTimer.h"
#include "tests/devices/audio/DevicePathsBench.h"
#include "tests/support/CompiledCodeFault.h"

#include <string>
#include <vector>

namespace {

constexpr int kReader = 9101;

// Reads the text at its input whenever a trigger comes in, with the trigger's call id (a
// fresh one would move the engine's ids on between the two outputs).
class CTextReader : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t) override
    {
        ids.push_back(id);
        texts.push_back(GetInputConnector(0)->R2L_GetString(id).GetString());
    }
    std::vector<CallId> ids;
    std::vector<std::string> texts;
};

class DeviceCrashReportTest : public DevicePathsBench {
protected:
    DeviceCrashReportTest()
    {
        ClearAsmFaultRecord();
        bench.Catalogue().Define(kReader, {ctString}, {});
    }
    ~DeviceCrashReportTest() override { ClearAsmFaultRecord(); }
};

TEST_F(DeviceCrashReportTest, AFaultTriggersTheDirectSoundThenTheAsioOutputAndTheTextReadsTheReport)
{
    auto* directSound = bench.Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    auto* asio = bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    auto* afterDirectSound = bench.Make<CTextReader>(kReader);
    auto* afterAsio = bench.Make<CTextReader>(kReader);
    Link(directSound, 0, afterDirectSound, 0);
    Link(asio, 0, afterAsio, 0);
    directSound->SelectOption(0, true); // a device runs when the fault comes
    ASSERT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    afterDirectSound->ids.clear();
    afterDirectSound->texts.clear();
    afterAsio->ids.clear();
    afterAsio->texts.clear();

    const auto code = FaultInCompiledCode();
    CrashReportTimer(&Synth()).Tick();

    const std::string report = Synth().GetCrashReport().GetString();
    ASSERT_EQ(report.rfind("Stream assmembler code caused a crash\r\n", 0), 0u);
    const size_t marker = report.find(">>>  ");
    ASSERT_NE(marker, std::string::npos) << "the listing from the faulting instruction";
    EXPECT_GT(report.size(), marker + 5);
    ASSERT_EQ(afterDirectSound->ids.size(), 1u);
    ASSERT_EQ(afterAsio->ids.size(), 1u);
    EXPECT_EQ(afterAsio->ids[0], afterDirectSound->ids[0] + 1) << "DirectSound first, consecutive ids";
    EXPECT_EQ(afterAsio->ids[0], Synth().GetCallId());
    EXPECT_EQ(afterDirectSound->texts[0], report);
    EXPECT_EQ(afterAsio->texts[0], report);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice) << "the devices closed";
}

} // namespace
