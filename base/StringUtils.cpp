/*
 * Edits and takes apart CString text with no state kept between calls, so a result depends on the
 * arguments alone. StringToGuid reads its digits through ReadHex, and SplitString cleans both the
 * whole text and its pieces through Trimmed. TakeToken eats a string from the front over repeated
 * calls, while SplitString appends all pieces at once. EscapeText and UnescapeText are a pair: the
 * second restores what the first writes.
 */
#include "base/StringUtils.h"

#include "platform/win/Crt.h"

#include <cstring>

namespace {

constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// Reads 2 * bytes hexadecimal digits at text[pos] into value, most significant first.
bool ReadHex(const char* text, int pos, int digits, uint64_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = crt::HexDigitValue(text[pos + i]);
        if (v < 0)
            return false;
        // Earlier digits move up four bits: "1A" gives 1, then 1 * 16 + 10 = 26.
        value = (value << 4) | uint64_t(v);
    }
    return true;
}

CString Trimmed(CString text)
{
    text.TrimRight(kWhiteSpace);
    text.TrimLeft(kWhiteSpace);
    return text;
}

} // namespace

CString EnsureTrailingBackslash(const CString& path)
{
    if (path.IsEmpty())
        return path;
    const char last = path[path.GetLength() - 1];
    if (last == '\\' || last == '/')
        return path;
    return path + '/';
}

CString GuidToString(const GUID& guid)
{
    return FormatString("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1,
                        unsigned(guid.Data2), unsigned(guid.Data3), unsigned(guid.Data4[0]),
                        unsigned(guid.Data4[1]), unsigned(guid.Data4[2]),
                        unsigned(guid.Data4[3]), unsigned(guid.Data4[4]),
                        unsigned(guid.Data4[5]), unsigned(guid.Data4[6]),
                        unsigned(guid.Data4[7]));
}

bool StringToGuid(const CString& text, GUID& guid)
{
    guid = GUID{};
    const char* s = text.GetString();
    // The length tests come first, so the fixed positions exist when they are read; strlen also
    // refuses a text with a NUL inside.
    if (text.GetLength() != 38 || std::strlen(s) != 38 || s[0] != '{' || s[37] != '}' ||
        s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-')
        return false;
    // Filled apart from guid, so a bad digit halfway leaves the zero id, not a half-read one.
    GUID parsed;
    uint64_t v = 0;
    if (!ReadHex(s, 1, 8, v))
        return false;
    parsed.Data1 = uint32_t(v);
    if (!ReadHex(s, 10, 4, v))
        return false;
    parsed.Data2 = uint16_t(v);
    if (!ReadHex(s, 15, 4, v))
        return false;
    parsed.Data3 = uint16_t(v);
    // The last eight bytes: two before the fourth dash, six after it.
    static constexpr int kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(s, kBytePos[i], 2, v))
            return false;
        parsed.Data4[i] = uint8_t(v);
    }
    guid = parsed;
    return true;
}

CString TakeToken(CString& source, const char* separator)
{
    const int at = source.Find(separator);
    if (at < 0) {
        CString all = source;
        source.Empty();
        return all;
    }
    CString token = source.Left(at);
    // "a;b;c" with ";" gives "a" and leaves "b;c"; "a;" leaves an empty source, just as taking the
    // last token does.
    source = source.Mid(at + 1);
    return token;
}

void SplitAtSeparator(const CString& text, const char* separator, CString& before,
                      CString& after)
{
    const int at = text.Find(separator);
    if (at < 0) {
        before = text;
        after.Empty();
        return;
    }
    // text is read again for after, so before must not be the same string as text.
    before = text.Left(at);
    after = text.Mid(at + 1);
}

bool StartsWith(const CString& text, const char* prefix)
{
    const size_t n = prefix ? std::strlen(prefix) : 0;
    return n > 0 && size_t(text.GetLength()) >= n && text.Left(int(n)).Compare(prefix) == 0;
}

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    const size_t n = prefix ? std::strlen(prefix) : 0;
    return n > 0 && size_t(text.GetLength()) >= n && text.Left(int(n)).CompareNoCase(prefix) == 0;
}

void RemoveCharacters(CString& text, const char* set)
{
    for (const char* c = set; c && *c; ++c)
        text.Remove(*c);
}

void JoinStrings(const std::vector<CString>& list, CString& target, const char* separator,
                 bool skipEmpty)
{
    // Tells whether this call has appended yet, not whether target is empty: "x" joined with {"a",
    // "b"} by "," becomes "xa,b".
    bool first = true;
    for (const CString& item : list) {
        if (skipEmpty && item.IsEmpty())
            continue;
        if (!first)
            target += separator;
        target += item;
        first = false;
    }
}

void StringVectorToArray(const std::vector<CString>& list, CStringArray& array)
{
    for (const CString& item : list)
        array.Add(item);
}

void SplitString(const CString& text, std::vector<CString>& list, const char* separator,
                 bool trimEnd, bool lineEndsAsSeparator)
{
    const int sepLength = int(std::strlen(separator));
    if (sepLength == 0)
        return;
    CString copy = text;
    // Matters when line ends separate: "a\r\n" with ";" gives only "a" if trimmed here, otherwise
    // "a" and an empty piece.
    if (trimEnd)
        copy.TrimRight(kWhiteSpace);
    // A separator right before CR LF counts once: "a;\r\nb" becomes "a;b", not "a;;b". With CR LF
    // itself as the separator, the first Replace would swallow blank lines, so both are skipped.
    if (lineEndsAsSeparator && std::strcmp(separator, "\r\n") != 0) {
        copy.Replace(CString(separator) + "\r\n", separator);
        copy.Replace("\r\n", separator);
    }
    copy = Trimmed(copy);
    if (copy.IsEmpty())
        return;
    int pos = 0;
    for (;;) {
        const int end = copy.Find(separator, pos);
        const int pieceEnd = end < 0 ? copy.GetLength() : end;
        // "a, b," with "," gives "a", "b" and an empty piece: the last round starts at the end of
        // the text and finds nothing.
        list.push_back(Trimmed(copy.Mid(pos, pieceEnd - pos)));
        if (end < 0)
            return;
        pos = end + sepLength;
    }
}

bool EscapeText(CString& text)
{
    // The backslash goes first, so the ones inserted below are not doubled again.
    int changes = text.Replace("\\", "\\\\");
    changes += text.Replace("\t", "\\t");
    changes += text.Replace("\r", "\\r");
    changes += text.Replace("\n", "\\n");
    return changes > 0;
}

bool UnescapeText(CString& text)
{
    // One scan, because both characters of an escape must be used up together: backslash,
    // backslash, t has to become a backslash and a t, while successive Replace calls could make a
    // TAB of it.
    CString out;
    bool changed = false;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < n) {
            const char next = text[i + 1];
            const char replacement = next == '\\' ? '\\'
                                     : next == 't' ? '\t'
                                     : next == 'r' ? '\r'
                                     : next == 'n' ? '\n'
                                                   : '\0';
            if (replacement != '\0') {
                out += replacement;
                ++i;
                changed = true;
                continue;
            }
        }
        out += c;
    }
    if (changed)
        text = out;
    return changed;
}
