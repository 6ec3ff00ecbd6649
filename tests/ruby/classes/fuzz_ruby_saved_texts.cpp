// Random bytes as the saved texts of the Ruby API's Midi, Frame, Color, Bitmap, Font,
// StringFormat and Pen objects and as a SysEx text: the first byte chooses which parser
// reads the rest. Fonts, formats and pens are also drawn with, as a View would.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/classes/RubyFontClass.h"
#include "ruby/classes/RubyFrameClass.h"
#include "ruby/classes/RubyMidiClass.h"
#include "ruby/classes/RubyPenClass.h"
#include "ruby/classes/RubyStringFormatClass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What a View does with a saved font, format and pen: text measured and drawn, shapes
// outlined, on a small surface.
void DrawWith(const Gdiplus::Font& font, const Gdiplus::StringFormat& format, const Gdiplus::Pen& pen)
{
    Gdiplus::Bitmap canvas(16, 16, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&canvas);
    Gdiplus::SolidBrush brush{Gdiplus::Color(0xFF000000u)};
    Gdiplus::RectF box;
    graphics.MeasureString(u"Hg", 2, &font, Gdiplus::RectF(0, 0, 16, 16), &format, &box);
    graphics.DrawString(u"Hg", 2, &font, Gdiplus::RectF(0, 0, 16, 16), &format, &brush);
    graphics.DrawString(u"Hg", 2, &font, Gdiplus::PointF(2, 2), &format, &brush);
    graphics.DrawRectangle(&pen, 1.0f, 1.0f, 8.0f, 8.0f);
    graphics.DrawEllipse(&pen, 1.0f, 1.0f, 8.0f, 8.0f);
    graphics.DrawLine(&pen, 0.0f, 0.0f, 16.0f, 9.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Gdiplus::StartGdiplusForProcess() == Gdiplus::Ok;
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CMidiMessage message;
    switch (data[0] % 8) {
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
    case 5: {
        // A font's saved text reads back the same family and style from its own text.
        const FontDumpFields fields = FontFieldsFromDumpText(text);
        const FontDumpFields again = FontFieldsFromDumpText(FontDumpText(fields));
        if (again.family != fields.family || again.style != fields.style)
            __builtin_trap();
        const Gdiplus::Font font(fields.family, fields.size * 8, fields.style, Gdiplus::UnitPixel);
        if (started)
            DrawWith(font, Gdiplus::StringFormat(), Gdiplus::Pen(Gdiplus::Color(0xFF000000u), 1));
        break;
    }
    case 6: {
        Gdiplus::StringFormat format;
        StringFormatFromDumpText(format, text);
        const Gdiplus::Font font(CString("Arial"), 12, 0, Gdiplus::UnitPixel);
        if (started)
            DrawWith(font, format, Gdiplus::Pen(Gdiplus::Color(0xFF000000u), 1));
        break;
    }
    case 7: {
        const PenDumpFields fields = PenFieldsFromDumpText(text);
        const Gdiplus::Pen pen(Gdiplus::Color(fields.argb), fields.width * 8);
        const Gdiplus::Font font(CString("Arial"), 12, 0, Gdiplus::UnitPixel);
        if (started)
            DrawWith(font, Gdiplus::StringFormat(), pen);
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
