/*
 * Keeps Float, Int and String arrays that triggers edit and pulls read, and saves them with the
 * schematic. In the editable stores a trigger is dispatched to a helper that pulls its operands
 * and reports whether the store changed; only then is the call id renewed and the outputs fired.
 * The fixed-size Float buffer works differently: one input sizes it, a second selects and reads an
 * element, and a third writes to the element selected before.
 */
#include "components/data/arrays/CInstArrayStores.h"

#include "components/data/base/DataLimits.h"
#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "components/data/base/StoredArray.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <type_traits>

namespace {

// The values are connector numbers. The WantsValueOnLink overrides in the header compare with a
// literal 4, which has to stay equal to kArray.
enum StoreInput : int16_t { kValue = 0, kIndex = 1, kSet = 2, kClear = 3, kArray = 4, kInsert = 5, kRemove = 6 };
enum StoreOutput : int { kArrayOut = 0, kChanged = 1, kSize = 2 };

// Stored from these versions on; older schematics load the stores empty.
constexpr int16_t kFloatStoreVersion = 77;
constexpr int16_t kIntStoreVersion = 89;
constexpr int16_t kStringStoreVersion = 70;

} // namespace

template <class T>
CEditableArrayStore<T>::CEditableArrayStore(int typeId, CSynth* synth, CInstCustom* parent,
                                            int16_t x, int16_t y, int16_t firstStoringVersion)
    : CInst(typeId, synth, parent, x, y), m_firstStoringVersion(firstStoringVersion)
{
}

template <class T> int CEditableArrayStore<T>::PullIndex()
{
    // Without a connector the index is 0, so setting writes the first element.
    CConnectorIn* in = GetInputConnector(kIndex);
    return in ? in->R2L_GetInt(NextTriggerId()) : 0;
}

// Set and insert: a negative index, or a growth past the element cap, changes nothing.
template <class T> bool CEditableArrayStore<T>::Set(bool insert)
{
    const T value = PullNumber<T>(GetInputConnector(kValue), NextTriggerId());
    // Held in 64 bits so that index + 1 cannot overflow at the largest int.
    const int64_t index = PullIndex();
    if (index < 0)
        return false;
    // At or past the end, set and insert do the same: the array grows to reach the index and the
    // gap gets default elements. With 2 elements and index 4 the size becomes 5, and elements 2
    // and 3 are 0 or empty strings.
    if (index >= int64_t(m_values.size())) {
        if (!IsAllowedElementCount(index + 1))
            return false;
        return TryChange([&] {
            m_values.resize(size_t(index + 1));
            m_values[size_t(index)] = value;
        });
    }
    if (!insert) {
        m_values[size_t(index)] = value;
        return true;
    }
    return TryChange([&] { m_values.insert(m_values.begin() + index, value); });
}

template <class T> bool CEditableArrayStore<T>::Replace()
{
    const std::vector<T>* source = PullNumberArray<T>(GetInputConnector(kArray), NextTriggerId());
    // No source array empties the store and counts as a change, so the outputs fire.
    if (!source) {
        m_values.clear();
        return true;
    }
    return TryChange([&] { m_values = *source; });
}

template <class T> bool CEditableArrayStore<T>::Remove()
{
    const int index = PullIndex();
    if (index < 0 || size_t(index) >= m_values.size())
        return false;
    m_values.erase(m_values.begin() + index);
    return true;
}

template <class T> void CEditableArrayStore<T>::L2R_TriggerId(CallId id, int16_t input)
{
    // Taken before the edit, because the size output fires after a set or insert only if the count
    // differs; overwriting an element leaves it silent.
    const size_t before = m_values.size();
    switch (input) {
    case kSet:
    case kInsert:
        if (!Set(input == kInsert))
            return;
        RenewCallId(&id);
        FireOutputs(*this, id, {kArrayOut, kChanged});
        if (m_values.size() != before)
            FireOutputs(*this, id, {kSize});
        return;
    case kClear:
        // Clearing fires the array and size outputs but not kChanged, even when the store was
        // already empty.
        m_values.clear();
        RenewCallId(&id);
        FireOutputs(*this, id, {kArrayOut, kSize});
        return;
    case kArray:
        if (!Replace())
            return;
        break;
    case kRemove:
        if (!Remove())
            return;
        break;
    default:
        return;
    }
    RenewCallId(&id);
    FireOutputs(*this, id, {kArrayOut, kChanged, kSize});
}

template <class T> int CEditableArrayStore<T>::R2L_GetInt(CallId, int16_t output)
{
    return output == kSize ? int(m_values.size()) : 0;
}

template <class T> CString CEditableArrayStore<T>::R2L_GetString(CallId, int16_t)
{
    std::string text;
    for (const T& value : m_values) {
        if constexpr (std::is_same_v<T, CString>)
            text.append(value.GetString(), size_t(value.GetLength()));
        else if constexpr (std::is_same_v<T, float>)
            text += crt::Format("%f\r\n", double(value));
        else
            text += crt::Format("%d\r\n", value);
    }
    return CString(text.data(), int(text.size()));
}

template <class T> void CEditableArrayStore<T>::SaveBin(CArchive& ar)
{
    WriteStoredArray(ar, m_values);
}

template <class T> void CEditableArrayStore<T>::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Returns without touching the archive, since an older schematic has no elements here and
    // reading would consume data belonging to what follows.
    if (fileVersion < m_firstStoringVersion)
        return;
    std::vector<T> loaded = ReadStoredElements<T>(ar);
    m_values.insert(m_values.end(), loaded.begin(), loaded.end());
}

// The template bodies are only in this file, so each element type in use needs its instantiation
// here.
template class CEditableArrayStore<float>;
template class CEditableArrayStore<int>;
template class CEditableArrayStore<CString>;

CInstFloatArray2::CInstFloatArray2(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CEditableArrayStore<float>(typeId, synth, parent, x, y, kFloatStoreVersion)
{
}

CInstIntArray::CInstIntArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CEditableArrayStore<int>(typeId, synth, parent, x, y, kIntStoreVersion)
{
}

CInstStringArray::CInstStringArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CEditableArrayStore<CString>(typeId, synth, parent, x, y, kStringStoreVersion)
{
}

CInstFloatArray::CInstFloatArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

// A negative size counts as 0 (no buffer); grown elements are 0.
void CInstFloatArray::Resize()
{
    CConnectorIn* in = GetInputConnector(0);
    const int64_t size = std::max(0, in ? in->R2L_GetInt(NextTriggerId()) : 0);
    // An unchanged size keeps the buffer as it is, and a refused one does too. m_index is not
    // adjusted when the buffer shrinks, which is why reads and writes both check it first.
    if (size_t(size) == m_buffer.size() || !IsAllowedElementCount(size))
        return;
    TryChange([&] {
        m_buffer.resize(size_t(size));
        // Resizing to 0 alone would keep the capacity; this asks for the memory to be given back.
        if (size == 0)
            m_buffer.shrink_to_fit();
    });
}

void CInstFloatArray::L2R_TriggerId(CallId id, int16_t input)
{
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    if (input == 0) {
        Resize();
        return;
    }
    if (input == 1) {
        CConnectorIn* in = GetInputConnector(1);
        // The index is stored even when it lies past the end. Then nothing is read or fired,
        // m_value stays, and writes are ignored until the index fits the buffer again.
        m_index = std::max(0, in ? in->R2L_GetInt(NextTriggerId()) : 0);
        if (!IndexInBuffer())
            return;
        m_value = m_buffer[size_t(m_index)];
    } else if (input == 2) {
        // A write does not pull the index; it goes to the one stored by the last trigger at input
        // 1, or to 0 at first.
        if (!IndexInBuffer())
            return;
        CConnectorIn* in = GetInputConnector(2);
        m_value = in ? in->R2L_GetFloat(NextTriggerId()) : 0.0f;
        m_buffer[size_t(m_index)] = m_value;
    } else {
        return;
    }
    FireOutputs(*this, id, {0});
}

void CInstFloatArray::SaveBin(CArchive& ar)
{
    WriteStoredArray(ar, m_buffer);
}

void CInstFloatArray::LoadBin(CArchive& ar, int16_t)
{
    m_buffer = ReadStoredArray<float>(ar);
}
