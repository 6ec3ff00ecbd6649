// The MIDI stream readers fed by the host's MIDI input inside a block: the value holds
// from the sample at which the message arrives.
#include "stream/io/CInstStreamMidiReader.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

class MidiReaderRenderTest : public ::testing::Test, protected RenderBench {
protected:
    ScopedRunMode mode{kRunModeVst3};

    template <class T> void MakeReader(int typeId)
    {
        bench.Catalogue().Define(typeId, {ctMidi}, {ctStream});
        bench.Catalogue().Register<T>(typeId);
        MakeEndPoints(0, 1);
        CInst* reader = bench.Make<T>(typeId);
        Synth().LinkHostMidiInput(reader, 0, "Midi");
        Link(reader, 0, hostOut, 0);
        Synth().Recompile(true);
        ASSERT_TRUE(hostOut->IsCompiled());
    }

    // One block: the message arrives at `offset`; the samples before it keep `before`.
    void RenderWithMessageAt(int offset, int status, int data1, int data2, float before, float after)
    {
        CMidiMessage message;
        message.InitShort(status, data1, data2);
        Render(0, offset, 1);
        Synth().ReceiveHostMidi(&message);
        Render(offset, kBlock - offset, 1);
        for (int i = 0; i < kBlock; ++i)
            ASSERT_EQ(out[0][size_t(i)], i < offset ? before : after) << status << " " << i;
    }
};

TEST_F(MidiReaderRenderTest, ChannelPressureHoldsFromItsSample)
{
    MakeReader<CInstStreamMidiAftertouch>(1187);
    RenderWithMessageAt(100, 0xD0, 127, 0, 0.0f, 1.0f);
    RenderWithMessageAt(7, 0xD5, 64, 0, 1.0f, 64.0f / 127.0f);
    RenderWithMessageAt(200, 0xDF, 0, 0, 64.0f / 127.0f, 0.0f);
}

TEST_F(MidiReaderRenderTest, PitchBendHoldsFromItsSample)
{
    MakeReader<CInstStreamMidiPitchBend>(1188);
    RenderWithMessageAt(30, 0xE0, 0, 0, 0.0f, -1.0f);
    RenderWithMessageAt(60, 0xE3, 127, 127, -1.0f, 8191.0f / 8192.0f);
    RenderWithMessageAt(90, 0xE9, 0, 64, 8191.0f / 8192.0f, 0.0f);
}

} // namespace
