#include "platform/gdiplus/StringFormat.h"

namespace Gdiplus {

StringFormat::StringFormat(INT formatFlags, LANGID language)
{
    Record(Flat::GdipCreateStringFormat(formatFlags, language, &m_native));
}

StringFormat::StringFormat(Flat::GpStringFormat* native, Status status) : m_native(native)
{
    Record(status);
}

StringFormat::~StringFormat()
{
    if (m_native)
        Flat::GdipDeleteStringFormat(m_native);
}

StringFormat* StringFormat::Clone() const
{
    Flat::GpStringFormat* clone = nullptr;
    Status status = Record(Flat::GdipCloneStringFormat(m_native, &clone));
    return new StringFormat(clone, status);
}

Status StringFormat::SetFormatFlags(INT flags)
{
    return Record(Flat::GdipSetStringFormatFlags(m_native, flags));
}

INT StringFormat::GetFormatFlags() const
{
    INT flags = 0;
    Record(Flat::GdipGetStringFormatFlags(m_native, &flags));
    return flags;
}

Status StringFormat::SetAlignment(StringAlignment align)
{
    return Record(Flat::GdipSetStringFormatAlign(m_native, align));
}

StringAlignment StringFormat::GetAlignment() const
{
    StringAlignment align = StringAlignmentNear;
    Record(Flat::GdipGetStringFormatAlign(m_native, &align));
    return align;
}

Status StringFormat::SetLineAlignment(StringAlignment align)
{
    return Record(Flat::GdipSetStringFormatLineAlign(m_native, align));
}

StringAlignment StringFormat::GetLineAlignment() const
{
    StringAlignment align = StringAlignmentNear;
    Record(Flat::GdipGetStringFormatLineAlign(m_native, &align));
    return align;
}

Status StringFormat::SetTrimming(StringTrimming trimming)
{
    return Record(Flat::GdipSetStringFormatTrimming(m_native, trimming));
}

StringTrimming StringFormat::GetTrimming() const
{
    StringTrimming trimming = StringTrimmingNone;
    Record(Flat::GdipGetStringFormatTrimming(m_native, &trimming));
    return trimming;
}

Status StringFormat::SetHotkeyPrefix(HotkeyPrefix prefix)
{
    return Record(Flat::GdipSetStringFormatHotkeyPrefix(m_native, prefix));
}

HotkeyPrefix StringFormat::GetHotkeyPrefix() const
{
    INT prefix = HotkeyPrefixNone;
    Record(Flat::GdipGetStringFormatHotkeyPrefix(m_native, &prefix));
    return HotkeyPrefix(prefix);
}

Status StringFormat::SetTabStops(REAL firstTabOffset, INT count, const REAL* tabStops)
{
    return Record(Flat::GdipSetStringFormatTabStops(m_native, firstTabOffset, count, tabStops));
}

} // namespace Gdiplus
