// Random bytes as every kind of value text an edit reads: each gives a result and never
// fails; a colour name other than the table's is opaque white, a list holds one value per
// piece, the pieces are trimmed, and the zoom taken from the first byte (NaN and
// infinities among them) still makes a pen, a font and a string format.
#include "components/gui/controls/ValueTexts.h"

#include "engine/protocol/CMidiMessage.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

float ZoomOf(uint8_t byte)
{
    switch (byte % 8) {
    case 0:
        return std::numeric_limits<float>::quiet_NaN();
    case 1:
        return std::numeric_limits<float>::infinity();
    case 2:
        return -1e30f;
    default:
        return float(byte) / 16.0f;
    }
}

bool Trimmed(const CString& piece)
{
    const std::string text = piece.GetString();
    return text.empty() || (!std::isspace(static_cast<unsigned char>(text.front())) &&
                            !std::isspace(static_cast<unsigned char>(text.back())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Gdiplus::StartGdiplusForProcess() == Gdiplus::Ok;
    if (!started)
        std::abort();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString text(bytes.c_str());
    const float zoom = size ? ZoomOf(data[0]) : 8.0f;

    const Gdiplus::ARGB colour = ValueTexts::ReadColour(text);
    if (bytes.empty() || bytes[0] != '(') {
        if ((colour >> 24) != 0xFF && (colour >> 24) != 0x80)
            std::abort(); // a name is opaque or half transparent
    }

    const std::vector<CString> pieces = ValueTexts::SplitList(text);
    for (const CString& piece : pieces)
        if (!Trimmed(piece))
            std::abort();

    ValueTexts texts(size % 2 ? ValueTexts::FontNames::NameAlone : ValueTexts::FontNames::NameWithSize);
    std::vector<float>* floats = texts.FloatList(text);
    std::vector<int>* ints = texts.IntList(text);
    std::vector<CString>* strings = texts.StringList(text);
    if (pieces.empty() != (floats == nullptr) || pieces.empty() != (ints == nullptr) ||
        pieces.empty() != (strings == nullptr))
        std::abort();
    if (floats && (floats->size() != pieces.size() || ints->size() != pieces.size() ||
                   strings->size() != pieces.size()))
        std::abort();

    texts.Area(text);
    texts.Colour(text);
    if (!texts.Pen(text, zoom) || !texts.Font(text, zoom) || !texts.StringFormat(text))
        std::abort();
    ValueTexts::ReadYesNo(text);

    if (size >= 3) {
        CMidiMessage message;
        message.InitShort(data[0], data[1], data[2]);
        CString line;
        if (ValueTexts::MidiText(message, line) && line.IsEmpty())
            std::abort();
    }
    return 0;
}
