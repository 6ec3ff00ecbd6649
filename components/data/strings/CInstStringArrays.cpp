/*
 * Reads string arrays and texts from the inputs and answers an element, an index, a joined text or
 * a new array. Most answers are worked out afresh from the inputs at each pull; CInstStringGetAt
 * instead holds what its last pick found. The array components build into a member through Refill
 * and answer its address, so the member must outlive the reader's use of it.
 */
#include "components/data/strings/CInstStringArrays.h"

#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "base/StringUtils.h"

#include <algorithm>

namespace {

// The element picked is stored from this version on.
constexpr int16_t kStoredElementVersion = 94;

// A missing array gives an empty text. Empty elements still get their separators: "a", "" and "b"
// joined with "," give "a,,b".
CString Concatenated(const std::vector<CString>* items, const char* separator)
{
    CString text;
    if (!items)
        return text;
    for (size_t i = 0; i < items->size(); ++i) {
        if (i > 0)
            text += separator;
        text += (*items)[i];
    }
    return text;
}

// The array refilled by fill; empty when that runs out of memory.
template <class Fill> std::vector<CString>* Refill(std::vector<CString>& array, Fill&& fill)
{
    array.clear();
    // A fill that fails midway may leave some elements behind; clearing again keeps a partial
    // array from being answered.
    if (!TryChange([&] { fill(array); }))
        array.clear();
    return &array;
}

} // namespace

void CInstStringGetAt::Pick()
{
    // Emptied first, so a missing array or an index out of range leaves an empty text, not the
    // previous element.
    m_value.Empty();
    const CallId id = NextTriggerId();
    const std::vector<CString>* items = InputStrings(*this, 0, id);
    const int index = InputInt(*this, 1, id);
    if (items && index >= 0 && size_t(index) < items->size())
        m_value = (*items)[size_t(index)];
}

void CInstStringGetAt::L2R_TriggerId(CallId id, int16_t input)
{
    RenewCallId(&id);
    if (input != 2)
        return;
    // Picked before the outputs fire, so a component that pulls in answer gets the new element.
    Pick();
    FireOutputs(*this, id, {0, 1});
}

void CInstStringGetAt::OnAttach()
{
    CInst::OnAttach();
    if (m_refreshOnAttach)
        Pick();
    // Cleared so that attaching again keeps the held element.
    m_refreshOnAttach = false;
}

void CInstStringGetAt::SaveBin(CArchive& ar)
{
    ar << m_value;
}

void CInstStringGetAt::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Older data holds no element, so nothing may be read here: that would consume what follows in
    // the archive. The pick has to wait for OnAttach, since it pulls the inputs.
    if (fileVersion >= kStoredElementVersion) {
        ar >> m_value;
        return;
    }
    m_refreshOnAttach = true;
    TrackNewInstance();
}

// Whole elements only; without case, both sides are upper-cased.
int CInstStringArrayFind::R2L_GetInt(CallId id, int16_t)
{
    const std::vector<CString>* items = InputStrings(*this, 0, id);
    CString text = InputString(*this, 1, id);
    const bool caseSensitive = InputBoolean(*this, 2, id);
    const bool fromEnd = InputBoolean(*this, 3, id);
    if (!items)
        return -1;
    if (!caseSensitive)
        text.MakeUpper();
    // The element is taken by value, so upper-casing it leaves the source array as it was.
    const auto equal = [&](CString element) {
        if (!caseSensitive)
            element.MakeUpper();
        return element == text;
    };
    if (fromEnd) {
        const auto found = std::find_if(items->rbegin(), items->rend(), equal);
        // Turns the reverse position into a forward index: with 4 elements and a match at index 1,
        // rend - found is 2, less 1 gives 1.
        return found == items->rend() ? -1 : int(items->rend() - found - 1);
    }
    const auto found = std::find_if(items->begin(), items->end(), equal);
    return found == items->end() ? -1 : int(found - items->begin());
}

void CInstStringArraySplit::L2R_TriggerId(CallId id, int16_t)
{
    RenewCallId(&id);
    FireOutputs(*this, id, {0, 1});
}

std::vector<CString>* CInstStringArraySplit::R2L_GetStringArray(CallId id, int16_t output)
{
    const std::vector<CString>* items = InputStrings(*this, 0, id);
    const int position = InputInt(*this, 1, id);
    if (!items)
        return nullptr;
    // Clamped to 0 through the size, with negatives raised before the cast, which would make them
    // huge. With 3 elements, position -2 gives an empty head and position 5 an empty tail.
    const size_t at = std::min(size_t(std::max(position, 0)), items->size());
    if (output == 0)
        return Refill(m_head, [&](std::vector<CString>& head) { head.assign(items->begin(), items->begin() + at); });
    return Refill(m_tail, [&](std::vector<CString>& tail) { tail.assign(items->begin() + at, items->end()); });
}

CString CInstStringArrayToString::R2L_GetString(CallId id, int16_t)
{
    return Concatenated(InputStrings(*this, 0, id), "");
}

CString CInstStringArrayToString2::R2L_GetString(CallId id, int16_t)
{
    const std::vector<CString>* items = InputStrings(*this, 0, id);
    return Concatenated(items, InputString(*this, 1, id));
}

std::vector<CString>* CInstStringToStringArray::R2L_GetStringArray(CallId id, int16_t)
{
    const CString text = InputString(*this, 0, id);
    return Refill(m_result, [&](std::vector<CString>& characters) {
        for (int i = 0; i < text.GetLength(); ++i)
            characters.emplace_back(text.GetAt(i));
    });
}

// A length below 1, or not shorter than the piece, keeps the piece whole.
void CInstStringToStringArray2::AppendChunks(const CString& piece, int length)
{
    // An empty piece also ends here whatever the length, so it stays as one empty element.
    if (length < 1 || length >= piece.GetLength()) {
        m_result.push_back(piece);
        return;
    }
    // The last chunk may be shorter: "abcdefg" with length 3 gives "abc", "def" and "g".
    for (int at = 0; at < piece.GetLength(); at += length)
        m_result.push_back(piece.Mid(at, length));
}

std::vector<CString>* CInstStringToStringArray2::R2L_GetStringArray(CallId id, int16_t)
{
    const CString text = InputString(*this, 0, id);
    const CString separator = InputString(*this, 1, id);
    return Refill(m_result, [&](std::vector<CString>&) {
        // The cut sees the separator up to its first character 0.
        if (*separator.GetString() == '\0') {
            // The whole text is one piece here, so even an empty text gives an array of one
            // element.
            AppendChunks(text, InputInt(*this, 2, id));
            return;
        }
        std::vector<CString> pieces;
        SplitString(text, pieces, separator, true, false);
        const int length = InputInt(*this, 2, id);
        // Cutting each piece by itself keeps a chunk from running across a separator: "abcd,ef" at
        // "," with length 3 gives "abc", "d" and "ef".
        for (const CString& piece : pieces)
            AppendChunks(piece, length);
    });
}
