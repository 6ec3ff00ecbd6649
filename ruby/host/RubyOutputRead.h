#pragma once
// What a getter of a Ruby component's output reads: the element converted on the
// interpreter thread into plain values that the pulling thread takes afterwards.
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/mfc/CString.h"

#include <ruby.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct RubyOutputRead {
    enum class Kind : uint8_t { boolean, integer, number, text, area, floats, ints, texts, colour, pen, font, format, bitmap };

    Kind kind = Kind::number;
    bool boolean = false;
    int32_t integer = 0;
    float number = 0.0f;
    CString text;
    std::array<float, 4> area{};
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<CString> texts;
    bool hasColour = false; // the element was a Color
    uint32_t colour = 0;
    // Copies of a Pen, Font, StringFormat or Bitmap for the pulling thread; pen widths and
    // font sizes times scale.
    float scale = 1.0f;
    std::unique_ptr<Gdiplus::Pen> pen;
    std::unique_ptr<Gdiplus::Font> font;
    std::unique_ptr<Gdiplus::StringFormat> format;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;

    // The neutral answer of the kind (a missing array or element).
    void Clear();
    // Converts the element; to_s, where the kind needs it, runs within `boundMs`.
    void Convert(VALUE element, int boundMs);
};
