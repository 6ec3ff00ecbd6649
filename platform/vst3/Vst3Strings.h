#pragma once
// Texts across the interface boundary: fixed-size 8-bit and UTF-16 fields that are
// always zero-terminated and cut to fit, and the conversions between UTF-16 and UTF-8.
#include "platform/vst3/FUnknown.h"

#include <cstring>
#include <string>
#include <string_view>

namespace vst3 {

// Invalid sequences on either side become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// The text of a zero-terminated UTF-16 field of capacity characters (the whole field
// when it holds no terminator).
std::u16string_view FieldText(const char16* field, size_t capacity);

// Copies text into a field of capacity characters (capacity > 0), cut to capacity - 1
// characters without splitting a surrogate pair; the rest of the field is zeroed.
void CopyText(char16* field, size_t capacity, std::u16string_view text);
// The same for an 8-bit field, cut bytewise.
void CopyText(char* field, size_t capacity, std::string_view text);

template <size_t N>
void CopyText(char16 (&field)[N], std::u16string_view text)
{
    CopyText(field, N, text);
}
template <size_t N>
void CopyText(char (&field)[N], std::string_view text)
{
    CopyText(field, N, text);
}

template <size_t N>
std::string_view FieldText(const char (&field)[N])
{
    const void* end = std::memchr(field, 0, N);
    return std::string_view(field, end ? static_cast<const char*>(end) - field : N);
}
template <size_t N>
std::u16string_view FieldText(const char16 (&field)[N])
{
    return FieldText(field, N);
}

// 32 upper-case hex digits of a 16-byte id, in byte order.
std::string UidToString(const char* id);

} // namespace vst3
