// Random bytes as the saved texts of the Ruby API's Midi, Frame, Color and Bitmap objects
// and as a SysEx text: the first byte chooses which parser reads the rest.
#include "ruby/RubyBitmapClasses.h"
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
    switch (data[0] % 5) {
    case 0: MidiFromDumpText(message, text); break;
    case 1: SetSysexFromText(message, text); break;
    case 2: {
        // What reads back writes the same text again.
        const uint32_t argb = ColorArgbFromDumpText(text);
        if (ColorArgbFromDumpText(ColorDumpText(argb)) != argb)
            __builtin_trap();
        break;
    }
    case 3: {
        // A picture's hex text gives a byte a pair and writes back as its lower-case
        // digits; a pool reference names a position that writes back the same.
        const std::vector<uint8_t> bytes = BitmapHexTextToBytes(text);
        if (bytes.size() != text.size() / 2 || BitmapHexTextToBytes(BitmapBytesToHexText(bytes)) != bytes)
            __builtin_trap();
        const int index = BitmapPoolReferenceIndex(text);
        if (index >= 0 && BitmapPoolReferenceIndex(BitmapPoolReferenceText(index)) != index)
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
