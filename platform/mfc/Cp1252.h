#pragma once
// The one Windows-1252 table every layer converts through. Bytes 0x00-0x7F and
// 0xA0-0xFF are the same code points; 0x80-0x9F are the typographic characters, and
// the five bytes the code page leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) stand for
// U+0081 .. U+009D as the platform maps them. A character the code page cannot show,
// and a malformed UTF-8 or UTF-16 sequence, becomes one '?'.
#include "platform/mfc/CString.h"

#include <string>
#include <string_view>

namespace cp1252 {

char16_t ToUnicode(unsigned char byte);
// '?' when the code page has no such character.
unsigned char FromUnicode(char32_t codePoint);

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::string_view text);
std::string FromUtf16(std::u16string_view text);
std::string FromUtf8(std::string_view text);

} // namespace cp1252

std::u16string CStringToUtf16(const CString& text);
std::string CStringToUtf8(const CString& text);
CString Utf16ToCString(std::u16string_view text);
CString Utf8ToCString(std::string_view text);
