// Random bytes as the hue, saturation and value text of the colour converter, with the
// integer inputs it falls back on: every text gives an opaque colour, and the colour's
// hue, saturation and value read back within range. The same bytes as a colour matrix
// text: a text read as valid holds a comma for each of its 25 numbers (the last may be
// added), and the numbers past the end of a short text keep their previous values.
#include "components/gui/colour/CInstColourConverters.h"
#include "components/gui/colour/CInstColourMatrix.h"
#include "engine/protocol/CConnectorOut.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/support/EngineBench.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EngineBench* bench = [] {
        auto* b = new EngineBench;
        b->Catalogue().Define(kTestSource, {}, {ctString});
        b->Catalogue().Define(1003, {ctString, ctInt, ctInt, ctInt}, {ctColour});
        return b;
    }();
    auto* source = bench->Make<CTestValueSource>(kTestSource);
    auto* converter = bench->Make<CInstHSVToColour>(1003);
    Link(source, 0, converter, 0);
    Link(source, 0, converter, 1);
    source->text = CString(std::string(reinterpret_cast<const char*>(data), size).c_str());
    source->number = size ? float(int8_t(data[0])) * 1e7f : 0.0f;
    const Gdiplus::ARGB* colour = converter->GetOutputConnector(0)->R2L_GetColor(converter->NextTriggerId());
    if (!colour || (*colour >> 24) != 0xFF)
        std::abort();
    const CInstColourToHSV::HSV hsv = CInstColourToHSV::FromColour(*colour);
    if (hsv.hue < 0 || hsv.hue > 360 || hsv.saturation < 0 || hsv.saturation > 255 || hsv.value < 0 ||
        hsv.value > 255)
        std::abort();

    const std::string text(reinterpret_cast<const char*>(data), size);
    CInstColourMatrix::Numbers numbers;
    numbers.fill(-7.0f);
    const bool valid = CInstColourMatrix::ParseMatrixText(text.c_str(), numbers);
    const auto commas = std::count(text.begin(), text.end(), ',');
    if (valid && commas < CInstColourMatrix::kNumbers - 1)
        std::abort();
    if (!valid && text.find_first_not_of(" \t\r\n\v\f") == std::string::npos &&
        std::any_of(numbers.begin(), numbers.end(), [](float n) { return n != -7.0f; }))
        std::abort(); // a text of white space reads no number

    bench->Top()->GetContents().RemoveComponent(converter);
    bench->Top()->GetContents().RemoveComponent(source);
    delete converter;
    delete source;
    return 0;
}
