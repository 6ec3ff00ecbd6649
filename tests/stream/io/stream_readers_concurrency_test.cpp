// A MIDI reader's value block written from another thread while blocks render: every
// lane the code reads is a value some message carried, and nothing races (run under TSan).
#include "engine/protocol/CMidiMessage.h"
#include "stream/io/CInstStreamMidiReader.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

TEST(StreamReadersConcurrency, MidiFromAnotherThreadWhileBlocksRender)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* pressure = bench.Primitive<CInstStreamMidiAftertouch>(1187, {ctMidi}, {ctStream});
    Connect(pressure, 0, bench.output, 0);
    bench.Recompile();
    std::atomic<bool> done{false};
    std::thread sender([&] {
        CMidiMessage message;
        for (int i = 0; !done.load(); ++i) {
            message.InitFields(208, 1 + i % 16, i % 128, 0);
            pressure->L2R_Midi(CallId(i), &message, 0);
        }
    });
    for (int block = 0; block < 2000; ++block) {
        const std::vector<float> samples = bench.Run(bench.output, 16);
        for (float sample : samples) {
            const float steps = std::round(sample * 127.0f);
            ASSERT_EQ(sample, steps / 127.0f);
        }
    }
    done = true;
    sender.join();
}

} // namespace
