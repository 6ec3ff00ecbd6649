#pragma once
// How text is laid out in its rectangle: alignment along and across the lines, flags
// (no wrapping, no clipping...), trimming, hot-key prefixes and tab stops.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

namespace Gdiplus {

class StringFormat : public LastStatus {
public:
    explicit StringFormat(INT formatFlags = 0, LANGID language = LanguageNeutral);
    ~StringFormat();
    StringFormat(const StringFormat&) = delete;
    StringFormat& operator=(const StringFormat&) = delete;

    StringFormat* Clone() const; // the caller owns the copy

    Status SetFormatFlags(INT flags);
    INT GetFormatFlags() const;
    // Along the line: near is left for left-to-right text.
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment() const;
    // Across the lines: near is the top.
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment() const;
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming() const;
    Status SetHotkeyPrefix(HotkeyPrefix prefix);
    HotkeyPrefix GetHotkeyPrefix() const;
    Status SetTabStops(REAL firstTabOffset, INT count, const REAL* tabStops);

    Flat::GpStringFormat* Native() const { return m_native; }

private:
    StringFormat(Flat::GpStringFormat* native, Status status);

    Flat::GpStringFormat* m_native = nullptr;
};

} // namespace Gdiplus
