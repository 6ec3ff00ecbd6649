/*
 * Builds GDI+ fonts and string formats on demand and keeps the last one of each while the request
 * stays the same. A pull first reads its inputs without the mutex, then, under it, compares them
 * with what the kept object was made of. On a difference the old object goes to the UI thread for
 * deletion and a new one takes its place. Style, flag and alignment texts may hold a number or
 * keywords; a number other than 0 wins.
 */
#include "components/data/strings/CInstFontAndFormat.h"

#include "base/StringUtils.h"
#include "components/data/base/GreenRoad.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/win/Crt.h"
#include "platform/win/UiThread.h"

#include <initializer_list>
#include <utility>
#include <vector>

using namespace Gdiplus;

namespace {

// A drawing object that may still be in use by a painter on the UI thread: deleted there
// once the current dispatch is over.
template <class T> void RetireOnUiThread(std::unique_ptr<T> retired)
{
    if (!retired)
        return;
    // A shared pointer keeps the lambda copyable, which a captured unique_ptr would prevent.
    std::shared_ptr<T> held(std::move(retired));
    PostToUiThread([held]() mutable { held.reset(); });
}

struct Keyword {
    const char* word;
    int value;
};

// A text's number when it is not 0; otherwise, upper-cased, the value of the first
// keyword it contains (0 for none).
int NumberOrKeyword(CString text, std::initializer_list<Keyword> keywords)
{
    if (text.IsEmpty())
        return 0;
    if (const int number = crt::atol(text))
        return number;
    text.MakeUpper();
    // The order of the list decides, not the order of the words in the text: "right center" gives
    // the value of CENT when that stands first.
    for (const Keyword& keyword : keywords)
        if (text.Find(keyword.word) >= 0)
            return keyword.value;
    return 0;
}

bool IsInstalledFamily(const CString& name)
{
    return !name.IsEmpty() && FontFamily(name).IsAvailable();
}

} // namespace

CInstFont::~CInstFont() = default;

int CInstFont::StyleBits(CString style)
{
    if (const int number = crt::atol(style))
        return number;
    style.MakeUpper();
    int bits = 0;
    // Each keyword counts once however often it occurs, so adding is the same as combining bits:
    // "Bold Underline" gives 1 + 4 = 5.
    for (const Keyword& keyword : {Keyword{"BOLD", FontStyleBold}, Keyword{"ITALIC", FontStyleItalic},
                                   Keyword{"UNDERLINE", FontStyleUnderline}, Keyword{"STRIKE", FontStyleStrikeout}})
        if (style.Find(keyword.word) >= 0)
            bits += keyword.value;
    return bits;
}

// The requested family when installed, else the first installed fallback, else Arial.
void CInstFont::Resolve(const CString& requested, const CString& fallbacks)
{
    if (IsInstalledFamily(requested)) {
        m_resolvedName = requested;
        return;
    }
    std::vector<CString> names;
    if (*fallbacks.GetString() != '\0')
        SplitString(fallbacks, names, ",", true, false);
    for (const CString& name : names) {
        if (IsInstalledFamily(name)) {
            m_resolvedName = name;
            return;
        }
    }
    m_resolvedName = "Arial";
}

Font* CInstFont::R2L_GetFont(CallId id, float scale, int16_t)
{
    const CString name = InputString(*this, 0, id);
    CConnectorIn* sizeInput = GetInputConnector(1);
    const float size = sizeInput ? sizeInput->R2L_GetFloat(id) : 0.0f;
    const int style = StyleBits(InputString(*this, 2, id));
    const CString fallbacks = InputString(*this, 3, id);
    // A product of 0 or less falls back to the scale alone, as if the size were 1: an unlinked
    // size at scale 2 gives em size 2.
    const float product = size * scale;
    const float emSize = product > 0 ? product : scale;

    std::lock_guard lock(m_mutex);
    // An empty name keeps the family resolved last. The comparison is with the resolved name, not
    // the one asked for, so a family that is not installed is resolved again on each pull and a
    // changed fallback list takes effect; a name equal to the resolved one never looks at the
    // fallbacks.
    const CString requested = name.IsEmpty() ? m_resolvedName : name;
    if (requested.CompareNoCase(m_resolvedName) != 0)
        Resolve(requested, fallbacks);
    if (m_font && m_fontName == m_resolvedName && emSize == m_emSize && style == m_style)
        return m_font.get();
    // The move leaves m_font null, so a font that cannot be made below answers null instead of the
    // old one, and the next pull tries again.
    RetireOnUiThread(std::move(m_font));
    FontFamily family(m_resolvedName);
    auto font = std::make_unique<Font>(&family, emSize, style, UnitPixel);
    if (font->IsAvailable())
        m_font = std::move(font);
    m_fontName = m_resolvedName;
    m_emSize = emSize;
    m_style = style;
    return m_font.get();
}

CInstStringFormat::~CInstStringFormat() = default;

CInstStringFormat::Request CInstStringFormat::Parse(const CString& flags, const CString& alignment,
                                                     const CString& lineAlignment)
{
    Request request;
    if (!flags.IsEmpty()) {
        request.flags = crt::atol(flags);
        if (request.flags == 0) {
            CString words = flags;
            words.MakeUpper();
            // Words are read only when the number is 0, and their flags add up: "vertical nowrap"
            // gives 2 + 4096 = 4098.
            if (words.Find("RIGHTTO") >= 0)
                request.flags = StringFormatFlagsDirectionRightToLeft;
            if (words.Find("VERT") >= 0)
                request.flags += StringFormatFlagsDirectionVertical;
            if (words.Find("NOWRAP") >= 0)
                request.flags += StringFormatFlagsNoWrap;
        }
    }
    // Any other word, such as "left" or "top", gives 0, which is near.
    request.alignment = NumberOrKeyword(alignment, {{"CENT", 1}, {"RIGHT", 2}, {"FAR", 2}});
    request.lineAlignment = NumberOrKeyword(lineAlignment, {{"CENT", 1}, {"BOTT", 2}, {"DOWN", 2}, {"FAR", 2}});
    return request;
}

StringFormat* CInstStringFormat::R2L_GetStringFormat(CallId id, int16_t)
{
    const Request request = Parse(InputString(*this, 0, id), InputString(*this, 1, id), InputString(*this, 2, id));

    std::lock_guard lock(m_mutex);
    // A fresh m_request equals the request of three empty texts, so without the test for a format
    // the first such pull would answer null.
    if (m_format && request == m_request)
        return m_format.get();
    RetireOnUiThread(std::move(m_format));
    m_format = std::make_unique<StringFormat>(0, LanguageNeutral);
    m_format->SetFormatFlags(request.flags);
    // The library refuses an alignment it has no meaning for; it stays near.
    const auto isAlignment = [](int value) { return value >= StringAlignmentNear && value <= StringAlignmentFar; };
    if (isAlignment(request.alignment))
        m_format->SetAlignment(StringAlignment(request.alignment));
    if (isAlignment(request.lineAlignment))
        m_format->SetLineAlignment(StringAlignment(request.lineAlignment));
    // Kept as asked, refused alignments included, so asking for alignment 7 again matches and
    // reuses the format.
    m_request = request;
    return m_format.get();
}
