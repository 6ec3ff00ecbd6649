#include "codegen/asm/image/CVarScalar.h"

#include <cstring>
#include <type_traits>

namespace {

// Older files store one value for all four lanes.
constexpr int kFourLaneVersion = 142;

template <class T> CString FormatLanes(const char* name, const T (&lanes)[4])
{
    CString text;
    if constexpr (std::is_integral_v<T>)
        text.Format("%s={%d,%d,%d,%d}\r\n", name, lanes[0], lanes[1], lanes[2], lanes[3]);
    else
        text.Format("%s={%f,%f,%f,%f}\r\n", name, double(lanes[0]), double(lanes[1]),
                    double(lanes[2]), double(lanes[3]));
    return text;
}

} // namespace

template <class T, int Code>
void CVarScalar<T, Code>::InitLane(IVarOwner* owner, BYTE* dataBlock, int lane)
{
    CVar::InitLane(owner, dataBlock, lane);
    if (BYTE* storage = GetStorage())
        std::memcpy(storage + sizeof(T) * size_t(lane & 3), &m_lanes[lane & 3], sizeof(T));
}

template <class T, int Code> void CVarScalar<T, Code>::Save(CArchive& ar) const
{
    SaveHead(ar);
    for (T lane : m_lanes)
        ar << lane;
    ar << INT(GetDataOffset());
    SaveUses(ar);
}

template <class T, int Code> void CVarScalar<T, Code>::Load(CArchive& ar, int version)
{
    LoadName(ar);
    ar >> m_lanes[0];
    for (int i = 1; i < 4; ++i) {
        if (version >= kFourLaneVersion)
            ar >> m_lanes[i];
        else
            m_lanes[i] = m_lanes[0];
    }
    INT offset = 0;
    ar >> offset;
    SetDataOffset(offset);
    LoadUses(ar, version);
}

template <class T, int Code> std::unique_ptr<CVar> CVarScalar<T, Code>::Clone() const
{
    auto clone = CreateVarOfType(Code);
    auto& copy = static_cast<CVarScalar&>(*clone);
    copy.m_name = m_name;
    std::memcpy(copy.m_lanes, m_lanes, sizeof(m_lanes));
    CopyPlacementTo(copy);
    return clone;
}

template <class T, int Code> CString CVarScalar<T, Code>::PrintDeclaration() const
{
    return FormatLanes(m_name.GetString(), m_lanes);
}

template class CVarScalar<float, vtFloat>;
template class CVarScalar<int32_t, vtInt>;
template class CVarScalar<double, vtDouble>;
