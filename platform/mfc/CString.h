#pragma once
// The class library's 8-bit string: Windows-1252 bytes (see Cp1252.h for conversions).
//
// The length is tracked, so a string may hold NUL bytes; concatenation, Mid, Left,
// Right, Replace, Remove and the archive carry every byte. Searches, comparisons,
// TrimRight and Tokenize see the text up to its first NUL, as the C string functions
// they stand for do. Case mapping is ASCII-only and comparison is byte-wise on
// unsigned bytes, whatever locale the process has set.
//
// Format takes printf arguments; a CString argument is passed as its text, so
// s.Format("%s", other) works as it does with the class library.
#include "platform/mfc/CException.h"
#include "platform/win/WinTypes.h"

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <string>
#include <type_traits>

class CString {
public:
    CString() = default;
    CString(const char* text);             // null gives the empty string
    CString(const char* text, int length); // exactly length bytes; negative throws
    // Takes the bytes without copying them; longer than an int can count throws.
    explicit CString(std::string&& text);
    explicit CString(char ch, int repeat = 1);

    CString& operator=(const char* text);
    // Exactly length bytes, into the string's own room; negative throws.
    void SetString(const char* text, int length);
    CString& operator=(char ch);

    int GetLength() const { return int(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    operator LPCTSTR() const { return m_text.c_str(); }

    // index 0 .. length (the terminating NUL) for GetAt; 0 .. length - 1 for SetAt.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    // The next token at or after start, skipping leading delimiters; start moves past
    // the token's delimiter, and becomes -1 with an empty result when none is left.
    // Without delimiters the rest of the string is the one token.
    CString Tokenize(const char* delimiters, int& start) const;

    // Positions, or -1 when not found; a start outside 0 .. length finds nothing.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // The number of replacements or removals.
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    // The new length; positions are clamped to the string.
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    // Without arguments white space (space, TAB, LF, VT, FF, CR) is removed.
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);

    // Negative, zero or positive.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    // A writable buffer of at least minLength characters plus a NUL; the contents are
    // kept. ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int minLength);
    char* GetBuffer() { return GetBuffer(0); }
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Truncate(int length);

    template <class... Args> void Format(const char* format, const Args&... args)
    {
        FormatList(false, format, PassArg(args)...);
    }
    template <class... Args> void AppendFormat(const char* format, const Args&... args)
    {
        FormatList(true, format, PassArg(args)...);
    }
    void FormatV(const char* format, va_list args);
    void AppendFormatV(const char* format, va_list args);

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, char b);
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        return a.Compare(b) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString& a, const char* b)
    {
        return a.Compare(b) <=> 0;
    }

private:
    static const char* PassArg(const CString& s) { return s.GetString(); }
    template <class T> static std::decay_t<const T&> PassArg(const T& value)
    {
        using D = std::decay_t<const T&>;
        static_assert(std::is_arithmetic_v<D> || std::is_pointer_v<D> || std::is_enum_v<D> ||
                          std::is_null_pointer_v<D>,
                      "Format takes numbers, pointers and strings");
        return value;
    }
    void FormatList(bool append, const char* format, ...);

    std::string m_text;
};
