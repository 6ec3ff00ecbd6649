/*
 * Each method pulls its inputs for the given call id and computes the result anew, so no state
 * links one pull or component to another. Positions and lengths count bytes from 0. A position or
 * count outside the text is not an error: depending on the component it is clamped, or gives the
 * unchanged or an empty text.
 */
#include "components/data/strings/CInstStringOperations.h"

#include "components/data/base/GreenRoad.h"
#include "platform/win/Crt.h"

#include <algorithm>

namespace {

// Upper-cases unless the search is case sensitive.
void FoldCase(CString& text, bool caseSensitive)
{
    if (!caseSensitive)
        text.MakeUpper();
}

// The greatest position at which find occurs, overlapping occurrences included.
int LastOccurrence(const CString& text, const CString& find)
{
    int last = -1;
    // Going on one past the last hit, not past its end, is what finds overlaps: "aa" in "aaa" is
    // found at 0 and then at 1, so the result is 1.
    for (int at = text.Find(find); at >= 0; at = text.Find(find, at + 1))
        last = at;
    return last;
}

} // namespace

int CInstStringFind::R2L_GetInt(CallId id, int16_t)
{
    CString text = InputString(*this, 0, id);
    CString find = InputString(*this, 1, id);
    const bool caseSensitive = InputBoolean(*this, 2, id);
    const bool fromEnd = InputBoolean(*this, 3, id);
    FoldCase(text, caseSensitive);
    FoldCase(find, caseSensitive);
    // The search sees both texts up to their first character 0.
    if (*find.GetString() == '\0')
        return -1;
    return fromEnd ? LastOccurrence(text, find) : text.Find(find);
}

CString CInstStringReplace::R2L_GetString(CallId id, int16_t)
{
    const CString text = InputString(*this, 0, id);
    const int position = InputInt(*this, 1, id);
    const CString replacement = InputString(*this, 2, id);
    const int64_t length = text.GetLength();
    if (position < 0 || position >= length)
        return text;
    // What remains of the original behind the overwritten part: length 10, position 3 and a
    // replacement of 4 keep the last 3. With "abcde", position 3 and "XYZ" it is -1, so nothing is
    // appended and the final Left cuts "abcXYZ" to "abcXY".
    const int64_t kept = length - replacement.GetLength() - position;
    CString result = text.Left(position) + replacement;
    if (kept > 0)
        result += text.Right(int(kept));
    return result.Left(int(length));
}

void CInstStringSplit::L2R_TriggerId(CallId id, int16_t)
{
    FireOutputs(*this, id, {0, 1});
}

CString CInstStringSplit::R2L_GetString(CallId id, int16_t output)
{
    const CString text = InputString(*this, 0, id);
    // A negative position puts the whole text on output 1, one beyond the end puts it all on
    // output 0.
    const int at = std::clamp(InputInt(*this, 1, id), 0, text.GetLength());
    return output == 0 ? text.Left(at) : text.Mid(at);
}

CString CInstStringSubStr::R2L_GetString(CallId id, int16_t)
{
    const CString text = InputString(*this, 0, id);
    const int start = InputInt(*this, 1, id);
    const int count = InputInt(*this, 2, id);
    if (start < 0 || start >= text.GetLength() || count <= 0)
        return CString();
    // Comparing count with what is left avoids the sum start + count, which could overflow for a
    // huge count.
    return text.Mid(start, std::min(count, text.GetLength() - start));
}

int CInstStringToAscii::R2L_GetInt(CallId id, int16_t)
{
    const CString text = InputString(*this, 0, id);
    return text.IsEmpty() ? 0 : int(BYTE(text.GetAt(0)));
}

CString CInstStringToHex::R2L_GetString(CallId id, int16_t)
{
    const CString text = InputString(*this, 0, id);
    std::string digits;
    // The cast to BYTE prevents sign extension, which would print a byte such as E9 as FFFFFFE9.
    for (int i = 0; i < text.GetLength(); ++i)
        digits += crt::Format("%02X", unsigned(BYTE(text.GetAt(i))));
    return CString(digits.c_str());
}

// Each character counts its decimal digit value (anything else 0) at its bit's weight, so
// a group holding digits other than 0 and 1 may print three hexadecimal digits.
CString CInstStringBinaryToHex::R2L_GetString(CallId id, int16_t)
{
    const CString text = InputString(*this, 0, id);
    std::string hex;
    for (int end = text.GetLength(); end > 0; end -= 8) {
        // The leftmost group may be shorter than eight: "101010101" splits into "1" and "01010101"
        // and gives "0155".
        const int first = std::max(0, end - 8);
        int value = 0;
        for (int i = end - 1, weight = 1; i >= first; --i, weight *= 2) {
            const char digit[2] = {text.GetAt(i), '\0'};
            value += crt::atol(digit) * weight;
        }
        hex.insert(0, crt::Format("%02X", unsigned(value)));
    }
    return CString(hex.c_str());
}
