#pragma once
// Free functions on the system's 8-bit strings: formatting, splitting and joining,
// prefix tests, character removal, class-id texts, path completion, and the escaping
// used by line- and tab-separated text tables. Case folding is ASCII, comparisons are
// byte-wise, as CString does them.
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "base/Guid.h"

#include <vector>

// printf-style, with the locale-free conversions of the C run time (a CString argument
// formats as its text).
template <class... Args> CString FormatString(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

// The path with a separator appended, unless it is empty or already ends with '/' or
// '\'. Paths are joined with '/'.
CString EnsureTrailingBackslash(const CString& path);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case, 38 characters.
CString GuidToString(const GUID& guid);
// Parses exactly that braced form (either case). On failure the id becomes all zero and
// the answer is false.
bool StringToGuid(const CString& text, GUID& guid);

// The part of source before the first separator; source keeps what follows, starting one
// character after the separator's position. Without a separator: all of it, and source
// becomes empty.
CString TakeToken(CString& source, const char* separator);
void SplitAtSeparator(const CString& text, const char* separator, CString& before,
                      CString& after);

// Case-sensitive; an empty prefix never matches.
bool StartsWith(const CString& text, const char* prefix);
bool StartsWithNoCase(const CString& text, const char* prefix);

// Removes every occurrence of every character of set, in place.
void RemoveCharacters(CString& text, const char* set);

// Appends the strings to target (not cleared), the separator between two appended ones.
void JoinStrings(const std::vector<CString>& list, CString& target, const char* separator,
                 bool skipEmpty);

// Appends every string of list to the end of array.
void StringVectorToArray(const std::vector<CString>& list, CStringArray& array);

// Splits into white-space-trimmed pieces appended to list: n separators give n + 1
// pieces, empty ones included; an empty or all-white text gives none. With
// lineEndsAsSeparator, CR LF separates too. The separator must not be empty.
void SplitString(const CString& text, std::vector<CString>& list, const char* separator,
                 bool trimEnd, bool lineEndsAsSeparator);

// Backslash, TAB, CR and LF become "\\", "\t", "\r", "\n"; true when anything changed.
bool EscapeText(CString& text);
// The reverse, in one left-to-right scan; any other backslash stays as it is.
bool UnescapeText(CString& text);
