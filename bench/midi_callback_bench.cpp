// The work of the MIDI input callback on the port library's thread (copying one event
// into the port's ring) against a plain copy of the same bytes, per message: a 3-byte
// note and a 1000-byte SysEx.
#include "devices/midi/CMIDIInDevice.h"
#include "devices/midi/MidiByteRing.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Message(size_t size)
{
    std::vector<uint8_t> bytes(size, 0x40);
    bytes.front() = size > 3 ? 0xF0 : 0x90;
    bytes.back() = size > 3 ? 0xF7 : 100;
    return bytes;
}

void RingPush(benchmark::State& state)
{
    const std::vector<uint8_t> message = Message(size_t(state.range(0)));
    MidiByteRing ring(CMIDIInDevice::kRingBytes);
    std::vector<uint8_t> drained(ring.MaxMessageBytes());
    for (auto _ : state) {
        if (!ring.Push(message.data(), message.size())) {
            state.PauseTiming();
            while (ring.Pop(drained.data()) >= 0) {
            }
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}

void PlainCopy(benchmark::State& state)
{
    const std::vector<uint8_t> message = Message(size_t(state.range(0)));
    std::vector<uint8_t> target(CMIDIInDevice::kRingBytes);
    size_t at = 0;
    for (auto _ : state) {
        if (at + message.size() > target.size())
            at = 0;
        std::memcpy(target.data() + at, message.data(), message.size());
        benchmark::DoNotOptimize(target.data());
        at += message.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}

BENCHMARK(RingPush)->Arg(3)->Arg(1000);
BENCHMARK(PlainCopy)->Arg(3)->Arg(1000);

} // namespace
