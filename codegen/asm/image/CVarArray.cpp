#include "codegen/asm/image/CVarArray.h"

#include "catalogue/types/ConnectorType.h"
#include "platform/win/Crt.h"

#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

namespace {

constexpr int kFourLaneVersion = 142;
// Float arrays gained their initialiser in version 38 and the connector index of the
// connector mode in version 138; the other arrays always had both.
constexpr int kFloatArrayInitVersion = 38;
constexpr int kFloatArrayIndexVersion = 138;

// Uniform in 0..32767, as the random initialiser draws.
int DrawRandom()
{
    thread_local std::minstd_rand engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 32767)(engine);
}

template <class T> T DefaultRandomMin()
{
    if constexpr (std::is_integral_v<T>)
        return std::numeric_limits<int32_t>::min();
    else
        return T(0);
}

template <class T> T DefaultRandomMax()
{
    if constexpr (std::is_integral_v<T>)
        return std::numeric_limits<int32_t>::max();
    else
        return T(1);
}

// An element taken from a float source: truncated toward zero into ints.
template <class T> T FromFloat(float value)
{
    if constexpr (std::is_integral_v<T>)
        return crt::FloatToInt(value);
    else
        return T(value);
}

template <class T> T FromInt(int32_t value)
{
    return T(value);
}

template <class T> void AppendValue(CString& text, T value)
{
    if constexpr (std::is_integral_v<T>)
        text.AppendFormat("%d", value);
    else
        text.AppendFormat("%f", double(value));
}

} // namespace

template <class T, int Code>
CVarArray<T, Code>::CVarArray(const CString& name, int32_t length)
    : CVar(Code, name),
      m_length(length),
      m_randomMin(DefaultRandomMin<T>()),
      m_randomMax(DefaultRandomMax<T>())
{
}

template <class T, int Code> int64_t CVarArray<T, Code>::SizeInBytes() const
{
    return m_length > 0 ? 4 * int64_t(sizeof(T)) * m_length : 0;
}

template <class T, int Code>
void CVarArray<T, Code>::WriteElement(int64_t element, int lane, T value) const
{
    std::memcpy(GetStorage() + sizeof(T) * size_t(4 * element + lane), &value, sizeof(T));
}

template <class T, int Code> T CVarArray<T, Code>::RandomValue() const
{
    const int r = DrawRandom();
    if constexpr (std::is_integral_v<T>) {
        // 32-bit arithmetic as the code expects; a range covering all 2^32 values has no
        // divisor, and then r itself is the offset.
        const uint32_t range = uint32_t(m_randomMax) - uint32_t(m_randomMin) + 1;
        const uint32_t offset = range == 0 ? uint32_t(r) : uint32_t(r % int32_t(range));
        return int32_t(uint32_t(m_randomMin) + offset);
    } else {
        return m_randomMin + T(r) / T(32767) * (m_randomMax - m_randomMin);
    }
}

template <class T, int Code>
void CVarArray<T, Code>::InitLane(IVarOwner* owner, BYTE* dataBlock, int lane)
{
    CVar::InitLane(owner, dataBlock, lane);
    lane &= 3;
    if (!GetStorage())
        return;
    switch (m_mode) {
    case vimZero:
    case vimList:
    case vimRandom:
        for (int64_t k = 0; k < m_length; ++k) {
            const T value = m_mode == vimZero   ? T(0)
                            : m_mode == vimList ? m_list[lane]
                                                : RandomValue();
            WriteElement(k, lane, value);
        }
        break;
    case vimConnector:
        if (owner)
            UpdateLaneFromConnector(lane, owner->NextTriggerId());
        break;
    default: break; // an unknown mode leaves the storage as it is
    }
}

template <class T, int Code> void CVarArray<T, Code>::UpdateFromConnector(uint32_t callId)
{
    for (int lane = 0; lane < 4; ++lane)
        UpdateLaneFromConnector(lane, callId);
}

template <class T, int Code>
template <class S>
void CVarArray<T, Code>::CopyLane(int lane, const S* values, int64_t count)
{
    const int64_t n = count < m_length ? count : m_length;
    for (int64_t k = 0; k < n; ++k) {
        S value;
        std::memcpy(&value, values + k, sizeof(S));
        if constexpr (std::is_same_v<S, float>)
            WriteElement(k, lane, FromFloat<T>(value));
        else
            WriteElement(k, lane, FromInt<T>(value));
    }
}

template <class T, int Code>
void CVarArray<T, Code>::UpdateLaneFromConnector(int lane, uint32_t callId)
{
    if (!GetStorage())
        return;
    lane &= 3;
    IVarFeed* feed = GetBoundConnector();
    bool filled = false;
    if (feed) {
        switch (feed->GetConnectorType()) {
        case ctMem: {
            AsmMemBlock block;
            if (feed->GetMem(callId, block) && block.data) {
                CopyLane(lane, static_cast<const float*>(block.data), block.byteSize / 4);
                filled = true;
            }
            break;
        }
        case ctFloatArray: {
            std::span<const float> values;
            if (feed->GetFloatArray(callId, values)) {
                CopyLane(lane, values.data(), int64_t(values.size()));
                filled = true;
            }
            break;
        }
        case ctIntArray: {
            std::span<const int32_t> values;
            if (feed->GetIntArray(callId, values)) {
                CopyLane(lane, values.data(), int64_t(values.size()));
                filled = true;
            }
            break;
        }
        default: break;
        }
    }
    if (!filled) {
        for (int64_t k = 0; k < m_length; ++k)
            WriteElement(k, lane, T(0));
    }
}

template <class T, int Code> void CVarArray<T, Code>::Save(CArchive& ar) const
{
    SaveHead(ar);
    ar << INT(m_length) << INT(GetDataOffset());
    SaveUses(ar);
    ar << BYTE(m_mode);
    switch (m_mode) {
    case vimList:
        for (T value : m_list)
            ar << value;
        break;
    case vimRandom: ar << m_randomMin << m_randomMax; break;
    case vimConnector: ar << INT(m_connectorIndex); break;
    default: break;
    }
}

template <class T, int Code> void CVarArray<T, Code>::Load(CArchive& ar, int version)
{
    const bool isFloatArray = Code == vtFloatArray;
    LoadName(ar);
    INT length = 0, offset = 0;
    ar >> length >> offset;
    m_length = length;
    SetDataOffset(offset);
    LoadUses(ar, version);
    m_mode = vimZero;
    if (isFloatArray && version < kFloatArrayInitVersion)
        return;
    BYTE mode = 0;
    ar >> mode;
    m_mode = mode;
    switch (m_mode) {
    case vimList:
        ar >> m_list[0];
        for (int i = 1; i < 4; ++i) {
            if (version >= kFourLaneVersion)
                ar >> m_list[i];
            else
                m_list[i] = m_list[0];
        }
        break;
    case vimRandom: ar >> m_randomMin >> m_randomMax; break;
    case vimConnector:
        if (!isFloatArray || version >= kFloatArrayIndexVersion) {
            INT index = -1;
            ar >> index;
            m_connectorIndex = index;
        }
        break;
    default: break; // a mode above 3 ends the record
    }
}

template <class T, int Code> std::unique_ptr<CVar> CVarArray<T, Code>::Clone() const
{
    auto clone = CreateVarOfType(Code);
    auto& copy = static_cast<CVarArray&>(*clone);
    copy.m_name = m_name;
    copy.m_length = m_length;
    copy.m_mode = m_mode;
    std::memcpy(copy.m_list, m_list, sizeof(m_list));
    copy.m_randomMin = m_randomMin;
    copy.m_randomMax = m_randomMax;
    copy.m_connectorIndex = m_connectorIndex;
    CopyPlacementTo(copy);
    return clone;
}

template <class T, int Code> CString CVarArray<T, Code>::PrintDeclaration() const
{
    CString text;
    text.Format("%s[%d]", m_name.GetString(), m_length);
    switch (m_mode) {
    case vimZero: text += "=Zero\r\n"; break;
    case vimList:
        text += "={";
        for (int i = 0; i < 4; ++i) {
            if (i)
                text += ',';
            AppendValue(text, m_list[i]);
        }
        text += "}\r\n";
        break;
    case vimRandom:
        text += "=rand(";
        AppendValue(text, m_randomMin);
        text += ',';
        AppendValue(text, m_randomMax);
        text += ")\r\n";
        break;
    default: text += "\r\n"; break;
    }
    return text;
}

template class CVarArray<float, vtFloatArray>;
template class CVarArray<double, vtDoubleArray>;
template class CVarArray<int32_t, vtIntArray>;
