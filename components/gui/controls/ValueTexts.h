#pragma once
// The texts an edit writes values in, and the results it hands to the inputs it feeds: a
// String edit or a multi-line edit linked to an input of another type answers that input
// by reading its own text. Every text gives a defined value; nothing here reports an error.
//
// Lists are cut at "," (a colour tuple at ":"): the end trimmed, a line end after a
// separator dropped and every other CR LF read as one, then each piece trimmed; empty
// pieces stay, and an empty text gives no pieces. Keywords are compared after ASCII
// upper-casing; numbers within texts read as the run-time's atof and atol read them.
//
// A ValueTexts keeps the last result of each kind, so a consumer may use a pen, font or
// string format until it asks the same edit again; the lists are rebuilt only after the
// text changed (MarkTextChanged).
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

namespace Gdiplus {
class Font;
class Pen;
class StringFormat;
} // namespace Gdiplus
class CMidiMessage;

class ValueTexts {
public:
    // The edit component takes a font's family from a text holding a name alone; the
    // multi-line edit only when a size follows.
    enum class FontNames { NameAlone, NameWithSize };

    explicit ValueTexts(FontNames fontNames);
    ~ValueTexts();
    ValueTexts(const ValueTexts&) = delete;
    ValueTexts& operator=(const ValueTexts&) = delete;

    static std::vector<CString> SplitList(const CString& text, const char* separator = ",");
    // A name of the colour table (a leading T: half transparent) or an (a:r:g:b) tuple;
    // anything else is opaque white.
    static Gdiplus::ARGB ReadColour(CString text);
    // x, y, width, height; a missing comma leaves the middle values 0 ("1,2" is 1, 0, 0, 2).
    static Gdiplus::RectF ReadArea(const CString& text);
    // The multi-line edit's truth: TRUE, YES, T, Y or ON in any case, nothing around them.
    static bool ReadYesNo(CString text);
    // The font style of a third font piece: a number, else the keywords BOLD, ITALIC,
    // UNDERLINE and STRIKE anywhere in it, adding up.
    static int ReadFontStyle(const CString& piece);
    // The three pieces of a string format text: flags, alignment, line alignment.
    static int ReadFormatFlags(const CString& piece);
    static int ReadAlignment(const CString& piece);
    static int ReadLineAlignment(const CString& piece);
    // The line a MIDI message shows as; false for the kinds that show none.
    static bool MidiText(const CMidiMessage& message, CString& text);

    // The requests; each result lives until the next request of its kind.
    Gdiplus::ARGB* Colour(const CString& text);
    Gdiplus::RectF* Area(const CString& text);
    Gdiplus::Pen* Pen(const CString& text, float zoom);
    Gdiplus::Font* Font(const CString& text, float zoom);
    Gdiplus::StringFormat* StringFormat(const CString& text);
    // No list at all (null) for a text without pieces.
    std::vector<float>* FloatList(const CString& text);
    std::vector<int>* IntList(const CString& text);
    std::vector<CString>* StringList(const CString& text);

    // The lists are built anew at their next request.
    void MarkTextChanged();

private:
    template <class T, class Read>
    std::vector<T>* BuildList(std::unique_ptr<std::vector<T>>& list, bool& dirty, const CString& text,
                              Read read);

    FontNames m_fontNames;
    Gdiplus::ARGB m_colour = 0xFF000000;
    Gdiplus::RectF m_area;
    std::unique_ptr<Gdiplus::Pen> m_pen;
    std::unique_ptr<Gdiplus::Font> m_font;
    std::unique_ptr<Gdiplus::StringFormat> m_format;
    std::unique_ptr<std::vector<float>> m_floats;
    std::unique_ptr<std::vector<int>> m_ints;
    std::unique_ptr<std::vector<CString>> m_strings;
    bool m_floatsDirty = true;
    bool m_intsDirty = true;
    bool m_stringsDirty = true;
};
