// The host transport readers rendered through the engine, and the musical-position
// reader's Float output.
#include "engine/protocol/services/HostTransport.h"
#include "stream/io/CInstStreamTransportReader.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

namespace {

// A fresh transport for every test, and again after it.
class TransportReset {
public:
    TransportReset() { HostSync_ResetForTest(); }
    ~TransportReset() { HostSync_ResetForTest(); }
};

std::array<double, 4> All(double value)
{
    return {value, value, value, value};
}

TEST(StreamTransportReaderTest, PlayStateTempoAndTimeSignatureFillEveryLane)
{
    ScopedEngineSettings settings;
    TransportReset reset;
    PrimitiveBench bench;
    auto* playing = bench.Primitive<CInstStreamIsPlaying>(1142, {}, {ctStreamBoolean});
    auto* tempo = bench.Primitive<CInstStreamTempo>(470, {}, {ctStream});
    auto* tempoDouble = bench.Primitive<CInstStreamTempoDouble>(1156, {}, {ctStreamDouble});
    auto* signature = bench.Primitive<CInstStreamTimeSignature>(469, {}, {ctStream, ctStream});
    auto* signatureDouble =
        bench.Primitive<CInstStreamTimeSignatureDouble>(1155, {}, {ctStreamDouble, ctStreamDouble});
    auto* barStart = bench.Primitive<CInstStreamBarStartPos>(468, {}, {ctStream});
    auto* barStartDouble = bench.Primitive<CInstStreamBarStartPosDouble>(1154, {}, {ctStreamDouble});
    CInstStreamBase* readers[] = {playing, tempo, tempoDouble, signature, signatureDouble,
                                  barStart, barStartDouble};
    for (CInstStreamBase* reader : readers)
        Connect(reader, 0, bench.output, 0);
    Connect(signature, 1, bench.output, 1);
    Connect(signatureDouble, 1, bench.output, 1);
    bench.Recompile();

    HostSync_SetPlaying(true);
    HostSync_SetTempo(133.25);
    HostSync_SetTimeSigNumerator(6);
    HostSync_SetTimeSigDenominator(8);
    HostSync_SetBarStartPosition(1e8 + 0.5);
    bench.Step();
    EXPECT_EQ(bench.Bits32(playing), (std::array<uint32_t, 4>{~0u, ~0u, ~0u, ~0u}));
    EXPECT_EQ(bench.Bits32(tempo), FloatBits(All(133.25)));
    EXPECT_EQ(bench.Bits64(tempoDouble), DoubleBits(All(133.25)));
    EXPECT_EQ(bench.Bits32(signature, 0), FloatBits(All(6)));
    EXPECT_EQ(bench.Bits32(signature, 1), FloatBits(All(8)));
    EXPECT_EQ(bench.Bits64(signatureDouble, 0), DoubleBits(All(6)));
    EXPECT_EQ(bench.Bits64(signatureDouble, 1), DoubleBits(All(8)));
    EXPECT_EQ(bench.Bits32(barStart), FloatBits(All(1e8)));
    EXPECT_EQ(bench.Bits64(barStartDouble), DoubleBits(All(1e8 + 0.5)));

    HostSync_SetPlaying(false);
    bench.Step();
    EXPECT_EQ(bench.Bits32(playing), (std::array<uint32_t, 4>{}));
}

TEST(StreamTransportReaderTest, PositionReadersShowTheirPrecision)
{
    ScopedEngineSettings settings;
    TransportReset reset;
    PrimitiveBench bench;
    auto* position = bench.Primitive<CInstStreamPPQPos>(467, {}, {ctStream, ctFloat});
    auto* positionDouble =
        bench.Primitive<CInstStreamPPQPosDouble>(1153, {}, {ctStreamDouble, ctFloat});
    Connect(position, 0, bench.output, 0);
    Connect(positionDouble, 0, bench.output, 1);
    bench.Recompile();
    HostSync_SetPpqPosition(1e8 + 0.5);
    bench.Step();
    EXPECT_EQ(bench.Bits32(position), FloatBits(All(1e8)));
    EXPECT_EQ(bench.Bits64(positionDouble), DoubleBits(All(1e8 + 0.5)));
    EXPECT_EQ(position->R2L_GetFloat(position->NextTriggerId(), 1), 1e8f);
}

TEST(StreamTransportReaderTest, PositionFloatOutputFiresOncePerChangeAndOnJoining)
{
    ScopedEngineSettings settings;
    TransportReset reset;
    PrimitiveBench bench;
    auto* position = bench.Primitive<CInstStreamPPQPos>(467, {}, {ctStream, ctFloat});
    auto* probe = bench.Create<CProbeInst>(PolyBench::kProbeType);
    Connect(position, 1, probe, 0);
    const size_t linked = probe->triggers.size(); // what the new link itself sent

    HostSync_SetPpqPosition(2.0);
    HostSync_NotifyAll();
    ASSERT_EQ(probe->triggers.size(), linked + 1);
    HostSync_NotifyAll(); // no change, no trigger
    HostSync_SetTempo(90);
    HostSync_NotifyAll(); // another value's change
    EXPECT_EQ(probe->triggers.size(), linked + 1);
    HostSync_AdvancePpqPosition(0.25);
    HostSync_NotifyAll();
    EXPECT_EQ(probe->triggers.size(), linked + 2);

    // Out of the schematic it hears nothing; back in, it triggers with the value.
    position->OnRemove();
    HostSync_SetPpqPosition(4.0);
    HostSync_NotifyAll();
    EXPECT_EQ(probe->triggers.size(), linked + 2);
    position->OnReinsert(); // the re-attached link sends one, the reader one more
    EXPECT_EQ(probe->triggers.size(), 2 * linked + 3);
    HostSync_SetPpqPosition(5.0);
    HostSync_NotifyAll();
    EXPECT_EQ(probe->triggers.size(), 2 * linked + 4);
}

TEST(StreamTransportReaderTest, ReadersWithoutAnEngineOrDestroyedAreNeverCalled)
{
    ScopedEngineSettings settings;
    TransportReset reset;
    {
        CInstStreamPPQPos detached(467, nullptr, nullptr, 0, 0);
        EXPECT_EQ(detached.GetCodeImage(), nullptr);
        HostSync_SetPpqPosition(1.0);
        HostSync_NotifyAll(); // no engine: nothing is sent
    }
    {
        PrimitiveBench bench;
        bench.Primitive<CInstStreamPPQPosDouble>(1153, {}, {ctStreamDouble, ctFloat});
    }
    // Both left the change list when they were destroyed.
    HostSync_SetPpqPosition(2.0);
    HostSync_NotifyAll();
}

} // namespace
