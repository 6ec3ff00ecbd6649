// Random bytes as the saved texts of the Ruby API's Midi, Frame and Color objects and as
// a SysEx text: the first byte chooses which parser reads the rest.
#include "ruby/RubyColorClass.h"
#include "ruby/RubyFrameClass.h"
#include "ruby/RubyMidiClass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CMidiMessage message;
    switch (data[0] % 4) {
    case 0: MidiFromDumpText(message, text); break;
    case 1: SetSysexFromText(message, text); break;
    case 2: {
        // What reads back writes the same text again.
        const uint32_t argb = ColorArgbFromDumpText(text);
        if (ColorArgbFromDumpText(ColorDumpText(argb)) != argb)
            __builtin_trap();
        break;
    }
    default: {
        int32_t count = 0;
        if (FrameDumpCount(text, &count)) {
            std::vector<float> samples(static_cast<size_t>(count));
            ReadFrameDumpSamples(text, samples.data(), count);
        }
        break;
    }
    }
    return 0;
}
