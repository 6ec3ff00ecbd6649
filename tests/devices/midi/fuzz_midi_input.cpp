// Random bytes as the events of an input port: the first byte splits the rest into two
// events. Each goes through the port's ring and is parsed into the messages a receiver
// gets (SysEx pieces included); every message must keep within its bytes.
#include "devices/midi/MidiByteRing.h"
#include "devices/midi/MidiEventParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class CheckingSink final : public IMidiEventSink {
public:
    void OnMidiEvent(CMidiMessage& message, bool) override
    {
        if (message.m_sysex && (message.m_sysexLength == 0 || message.m_sysexLength > kSysexPieceBytes))
            __builtin_trap();
        total += message.m_sysexLength + message.GetStatusByte();
    }
    size_t total = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t split = std::min<size_t>(data[0], size - 1);
    MidiByteRing ring(4096);
    ring.Push(data + 1, split);
    ring.Push(data + 1 + split, size - 1 - split);
    std::vector<uint8_t> event(ring.MaxMessageBytes());
    CheckingSink sink;
    for (long length; (length = ring.Pop(event.data())) >= 0;)
        ParseMidiEvent(event.data(), size_t(length), sink);
    return 0;
}
