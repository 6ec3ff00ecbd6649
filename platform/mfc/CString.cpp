/*
 * Implements the string on top of std::string, whose size is the tracked length. Positions and
 * counts for cutting, inserting and deleting pass through Clamp, while single-character access and
 * buffer sizes throw when out of range. Methods built on the C string functions stop at the first
 * NUL; others, such as Replace and Remove, see every byte. After GetBuffer the caller writes
 * straight into m_text, and ReleaseBuffer then sets the real length.
 */
#include "platform/mfc/CString.h"

#include "platform/win/Crt.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

bool IsSpace(char c)
{
    // The run from TAB (9) to CR (13) takes in LF, VT and FF. Unlike isspace, the test does not
    // depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

// A count clamped to 0 .. limit, computed without overflow.
int Clamp(long long value, int limit)
{
    return int(std::clamp<long long>(value, 0, limit));
}

} // namespace

CString::CString(const char* text) : m_text(OrEmpty(text)) {}

CString::CString(const char* text, int length)
{
    // Null is accepted only with length 0.
    if (length < 0 || (length > 0 && !text))
        throw CInvalidArgException();
    m_text.assign(text ? text : "", size_t(length));
}

CString::CString(std::string&& text)
{
    // Checked before the move, so a refused string stays intact with the caller. The limit exists
    // because GetLength returns an int.
    if (text.size() > size_t(std::numeric_limits<int>::max()))
        throw CInvalidArgException();
    m_text = std::move(text);
}

// A negative repeat gives an empty string, not an exception.
CString::CString(char ch, int repeat) : m_text(size_t(std::max(repeat, 0)), ch) {}

void CString::SetString(const char* text, int length)
{
    if (length < 0 || (length > 0 && !text))
        throw CInvalidArgException();
    m_text.assign(text ? text : "", size_t(length));
}

CString& CString::operator=(const char* text)
{
    m_text = OrEmpty(text);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    // An index equal to the length is allowed, because c_str() has its NUL there.
    if (index < 0 || index > GetLength())
        throw CInvalidArgException();
    return m_text.c_str()[index];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
        throw CInvalidArgException();
    m_text[size_t(index)] = ch;
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Clamped first so that the start cannot go negative: Right(2) of "hello" becomes Mid(3, 2),
    // and Right(9) becomes Mid(0, 5).
    int n = Clamp(count, GetLength());
    return Mid(GetLength() - n, n);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // A negative first becomes 0 without shortening count: Mid(-2, 3) of "hello" gives "hel". The
    // count is then limited to what follows from, so Mid(3, 10) gives "lo".
    int from = Clamp(first, GetLength());
    int n = Clamp(count, GetLength() - from);
    return CString(m_text.data() + from, n);
}

CString CString::SpanIncluding(const char* set) const
{
    return Left(int(strspn(GetString(), OrEmpty(set))));
}

CString CString::SpanExcluding(const char* set) const
{
    // A null set excludes nothing, so the result is the text up to its first NUL.
    return Left(int(strcspn(GetString(), OrEmpty(set))));
}

CString CString::Tokenize(const char* delimiters, int& start) const
{
    if (start < 0)
        throw CInvalidArgException();
    if (!delimiters || !*delimiters) {
        if (start < GetLength()) { // the rest is one token; the next call ends the loop
            CString rest = Mid(start);
            start = GetLength() + 1;
            return rest;
        }
    } else if (start < GetLength()) {
        // With "a,,b" and ",", start 0 returns "a" and moves start to 2. From there one comma is
        // skipped, "b" at 3 is returned and start becomes 5, past the end, so the next call
        // finishes.
        const char* place = GetString() + start;
        int skip = int(strspn(place, delimiters));
        if (start + skip < GetLength()) {
            int from = start + skip;
            int count = int(strcspn(place + skip, delimiters));
            start = from + count + 1;
            return Mid(from, count);
        }
    }
    // This ends the caller's loop; passing -1 back in throws.
    start = -1;
    return CString();
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    // strchr also matches the terminator, so searching for '\0' gives the position of the first
    // NUL at or after start, or the length.
    const char* hit = strchr(GetString() + start, ch);
    return hit ? int(hit - GetString()) : -1;
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    // An empty sub matches at once and returns start.
    const char* hit = strstr(GetString() + start, sub);
    return hit ? int(hit - GetString()) : -1;
}

int CString::ReverseFind(char ch) const
{
    const char* hit = strrchr(GetString(), ch);
    return hit ? int(hit - GetString()) : -1;
}

int CString::FindOneOf(const char* set) const
{
    const char* hit = strpbrk(GetString(), OrEmpty(set));
    return hit ? int(hit - GetString()) : -1;
}

int CString::Replace(char oldCh, char newCh)
{
    if (oldCh == newCh)
        return 0;
    int count = 0;
    for (char& c : m_text) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    size_t oldLength = oldText ? strlen(oldText) : 0;
    if (oldLength == 0)
        return 0;
    std::string_view replacement = OrEmpty(newText);
    std::string result;
    int count = 0;
    size_t from = 0;
    // The search resumes after each match in the old text, so replacements are not searched again:
    // changing "aa" to "a" in "aaa" gives "aa" and a count of 1. As the result is built apart,
    // both arguments may point into this string.
    for (size_t hit; (hit = m_text.find(oldText, from, oldLength)) != std::string::npos;) {
        result.append(m_text, from, hit - from).append(replacement);
        from = hit + oldLength;
        ++count;
    }
    if (count) {
        result.append(m_text, from);
        m_text = std::move(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    // Packs the kept bytes at the front and returns their end; the leftover tail is the number
    // removed.
    auto end = std::remove(m_text.begin(), m_text.end(), ch);
    int count = int(m_text.end() - end);
    m_text.erase(end, m_text.end());
    return count;
}

int CString::Insert(int index, char ch)
{
    m_text.insert(size_t(Clamp(index, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    m_text.insert(size_t(Clamp(index, GetLength())), OrEmpty(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // Delete(3, 10) on "hello" is limited to 2 characters, leaves "hel" and returns 3.
    int from = Clamp(index, GetLength());
    m_text.erase(size_t(from), size_t(Clamp(count, GetLength() - from)));
    return GetLength();
}

CString& CString::MakeUpper()
{
    // Bytes from 0x80 up, accented letters among them, stay as they are.
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

namespace {

// The members of a trim set: white space, one character or a set of characters.
struct TrimSet {
    enum class Kind { Space, Char, Set } kind;
    char ch = 0;
    // Borrowed from the caller and not copied, so it must stay valid throughout the trim.
    const char* set = nullptr;

    bool Has(char c) const
    {
        switch (kind) {
        case Kind::Space: return IsSpace(c);
        case Kind::Char: return c == ch;
        // strchr would also match the set's own terminator, so NUL is ruled out first.
        case Kind::Set: return c != '\0' && strchr(set, c);
        }
        return false;
    }
};

TrimSet Spaces()
{
    return {TrimSet::Kind::Space};
}
TrimSet OneChar(char c)
{
    return {TrimSet::Kind::Char, c};
}
TrimSet CharSet(const char* s)
{
    return {TrimSet::Kind::Set, 0, OrEmpty(s)};
}

// Leading members are cut from the whole text; trailing ones end at the first NUL.
void CutLeft(std::string& text, const TrimSet& set)
{
    size_t n = 0;
    // The NUL test matters for OneChar('\0'), which would otherwise strip leading NUL bytes.
    while (n < text.size() && text[n] != '\0' && set.Has(text[n]))
        ++n;
    text.erase(0, n);
}

void CutRight(std::string& text, const TrimSet& set)
{
    size_t end = strnlen(text.data(), text.size());
    size_t keep = end;
    while (keep > 0 && set.Has(text[keep - 1]))
        --keep;
    // "ab  " has end 4 and keep 2. A cut also drops everything after the first NUL; when there is
    // nothing to trim, those bytes stay.
    if (keep < end)
        text.resize(keep);
}

} // namespace

CString& CString::Trim()
{
    // The order shows with embedded NULs: a space, a NUL and "x" become empty, because TrimRight
    // cuts at the space and drops the rest. Trimming the left first would keep the NUL and "x".
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char ch)
{
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const char* set)
{
    return TrimRight(set).TrimLeft(set);
}
CString& CString::TrimLeft()
{
    CutLeft(m_text, Spaces());
    return *this;
}
CString& CString::TrimLeft(char ch)
{
    CutLeft(m_text, OneChar(ch));
    return *this;
}
CString& CString::TrimLeft(const char* set)
{
    CutLeft(m_text, CharSet(set));
    return *this;
}
CString& CString::TrimRight()
{
    CutRight(m_text, Spaces());
    return *this;
}
CString& CString::TrimRight(char ch)
{
    CutRight(m_text, OneChar(ch));
    return *this;
}
CString& CString::TrimRight(const char* set)
{
    CutRight(m_text, CharSet(set));
    return *this;
}

int CString::Compare(const char* other) const
{
    // strcmp promises only the sign of its result; Sign makes it exactly -1, 0 or 1.
    return Sign(strcmp(GetString(), OrEmpty(other)));
}

int CString::CompareNoCase(const char* other) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(GetString());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(OrEmpty(other));
    for (;; ++a, ++b) {
        // Going through unsigned char makes 0xE9 count as 233, so it sorts after ASCII even where
        // char is signed.
        int ca = (unsigned char)AsciiLower(char(*a));
        int cb = (unsigned char)AsciiLower(char(*b));
        // Folding to lower case decides how the characters between 'Z' and 'a' sort: '_' (95)
        // comes before "B", which is compared as 'b' (98). Equal NULs end the loop.
        if (ca != cb || ca == 0)
            return Sign(ca - cb);
    }
}

char* CString::GetBuffer(int minLength)
{
    if (minLength < 0)
        throw CInvalidArgException();
    // The string really becomes longer, filled with NULs: "abc" after GetBuffer(10) reports length
    // 10 until ReleaseBuffer() cuts it back to 3.
    if (size_t(minLength) > m_text.size())
        m_text.resize(size_t(minLength));
    return m_text.data();
}

char* CString::GetBufferSetLength(int length)
{
    if (length < 0)
        throw CInvalidArgException();
    // The length is final at once, so no ReleaseBuffer call is needed unless fewer characters are
    // written.
    m_text.resize(size_t(length));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = int(strnlen(m_text.data(), m_text.size()));
    // Truncate throws when newLength exceeds the current size, so GetBuffer must have asked for at
    // least that many characters.
    Truncate(newLength);
}

void CString::Truncate(int length)
{
    if (length < 0 || length > GetLength())
        throw CInvalidArgException();
    m_text.resize(size_t(length));
}

void CString::FormatV(const char* format, va_list args)
{
    if (!format)
        throw CInvalidArgException();
    // The text is complete before m_text changes, so the string may appear among its own
    // arguments.
    m_text = crt::FormatV(format, args);
}

void CString::AppendFormatV(const char* format, va_list args)
{
    if (!format)
        throw CInvalidArgException();
    m_text += crt::FormatV(format, args);
}

void CString::FormatList(bool append, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        if (append)
            AppendFormatV(format, args);
        else
            FormatV(format, args);
    } catch (...) {
        // va_end must also run when formatting throws, before the exception leaves this function.
        va_end(args);
        throw;
    }
    va_end(args);
}

CString& CString::operator+=(const CString& other)
{
    // Appends by length, so NUL bytes in other are carried over; the const char* overload stops at
    // the first one.
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    m_text += OrEmpty(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

bool operator==(const CString& a, char b)
{
    // Compares the byte itself, so a string holding a single NUL equals '\0', though Compare would
    // see it as empty.
    return a.GetLength() == 1 && a.m_text[0] == b;
}
