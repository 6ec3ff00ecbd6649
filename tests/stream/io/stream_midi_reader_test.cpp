// The MIDI stream readers rendered through the engine: the value of each message kind,
// the controller number from input 1, and a value that survives recompilation.
#include "engine/protocol/CMidiMessage.h"
#include "stream/io/CInstStreamMidiReader.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

namespace {

void Send(CInst* reader, int status, int channel, int data1, int data2)
{
    CMidiMessage message;
    message.InitFields(status, channel, data1, data2);
    reader->L2R_Midi(reader->NextTriggerId(), &message, 0);
}

template <class T> T* RenderedReader(PrimitiveBench& bench, int typeId, bool withNumber = false)
{
    auto* reader = withNumber ? bench.Primitive<T>(typeId, {ctMidi, ctInt}, {ctStream})
                              : bench.Primitive<T>(typeId, {ctMidi}, {ctStream});
    Connect(reader, 0, bench.output, 0);
    bench.Recompile();
    return reader;
}

std::array<double, 4> All(double value)
{
    return {value, value, value, value};
}

TEST(StreamMidiReaderTest, PressureAndPitchBendGiveTheirValues)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* pressure = RenderedReader<CInstStreamMidiAftertouch>(bench, 1187);
    struct Case {
        int data1;
        float value;
    };
    for (const Case& c : {Case{127, 1.0f}, Case{64, 64.0f / 127.0f}, Case{0, 0.0f}}) {
        Send(pressure, 208, 3, c.data1, 0);
        Send(pressure, 176, 3, 0, 99); // a control change leaves it alone
        bench.Step();
        EXPECT_EQ(bench.Bits32(pressure), FloatBits(All(c.value))) << c.data1;
    }

    PrimitiveBench other;
    auto* bend = RenderedReader<CInstStreamMidiPitchBend>(other, 1188);
    struct Bend {
        int data1, data2;
        float value;
    };
    for (const Bend& c : {Bend{0, 64, 0.0f}, Bend{0, 0, -1.0f}, Bend{127, 127, 8191.0f / 8192.0f}}) {
        Send(bend, 224, 16, c.data1, c.data2);
        Send(bend, 208, 16, 5, 0);
        other.Step();
        EXPECT_EQ(other.Bits32(bend), FloatBits(All(c.value))) << c.data1 << " " << c.data2;
    }
}

TEST(StreamMidiReaderTest, ControllerReaderFollowsTheNumberOfInput1)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* number = bench.Value(PolyBench::kIntType);
    number->intValue = 74;
    auto* cc = bench.Primitive<CInstStreamMidiCC>(1186, {ctMidi, ctInt}, {ctStream});
    Connect(number, 0, cc, 1);
    cc->OnAttach();
    Connect(cc, 0, bench.output, 0);
    bench.Recompile();

    for (int channel = 1; channel <= 16; ++channel) {
        Send(cc, 176, channel, 74, channel * 7);
        bench.Step();
        EXPECT_EQ(bench.Bits32(cc), FloatBits(All(float(channel * 7) / 127.0f))) << channel;
    }
    const float held = float(16 * 7) / 127.0f;
    Send(cc, 176, 1, 1, 10);
    Send(cc, 176, 1, 7, 20);
    bench.Step();
    EXPECT_EQ(bench.Bits32(cc), FloatBits(All(held)));

    // Switched to controller 1, the held value stays until controller 1 moves.
    number->intValue = 1;
    cc->L2R_TriggerId(cc->NextTriggerId(), 1);
    bench.Step();
    EXPECT_EQ(bench.Bits32(cc), FloatBits(All(held)));
    Send(cc, 176, 2, 74, 127);
    bench.Step();
    EXPECT_EQ(bench.Bits32(cc), FloatBits(All(held)));
    Send(cc, 176, 2, 1, 127);
    bench.Step();
    EXPECT_EQ(bench.Bits32(cc), FloatBits(All(1.0)));

    // The value survives a recompilation.
    bench.Recompile();
    bench.Step();
    EXPECT_EQ(bench.Bits32(cc), FloatBits(All(1.0)));

    // A number outside 0..127 never matches.
    number->intValue = 74 + 256;
    cc->L2R_TriggerId(cc->NextTriggerId(), 1);
    Send(cc, 176, 1, 74, 0);
    bench.Step();
    EXPECT_EQ(bench.Bits32(cc), FloatBits(All(1.0)));
}

} // namespace
