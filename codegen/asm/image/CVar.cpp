/*
 * Keeps the use list shared by the variable classes: it grows as code is emitted, is filtered
 * after a load, and is copied, printed and stored. Loading takes two steps, since the type code
 * must first select the class through CreateVarOfType before that object can read the rest of its
 * record.
 */
#include "codegen/asm/image/CVar.h"

#include "codegen/asm/image/CVarArray.h"
#include "codegen/asm/image/CVarMemRef.h"
#include "codegen/asm/image/CVarScalar.h"

#include <algorithm>

void CVar::InitLane(IVarOwner* /*owner*/, BYTE* dataBlock, int /*lane*/)
{
    // A null data block clears the pointer, so no offset is ever added to null.
    m_storage = dataBlock ? dataBlock + m_dataOffset : nullptr;
}

void CVar::GrowUses()
{
    constexpr size_t kFirstRoom = 16;
    // Four times the room at each growth: the uses a long text collects are then copied
    // about a third as often, for at most 36 bytes a use held spare.
    constexpr size_t kGrowth = 4;
    // Capacity runs 0, 16, 64, 256; the max covers the empty list, where 0 * 4 would give no room.
    m_uses.reserve(std::max(kFirstRoom, m_uses.capacity() * kGrowth));
}

const CVarUse* CVar::GetUse(int index) const
{
    if (index < 0 || index >= GetUseCount())
        return nullptr;
    return &m_uses[size_t(index)];
}

int CVar::DropUsesOutside(const std::array<int, 4>& sectionSizes)
{
    const auto outside = [&](const CVarUse& use) {
        // The section is tested before it indexes the array, and the sum is 64-bit so an offset
        // near INT32_MAX cannot wrap. In a section of 10 bytes, offset 6 stays and 7 goes.
        return use.section < 0 || use.section > 3 || use.offset < 0 ||
               int64_t(use.offset) + 4 > sectionSizes[size_t(use.section)];
    };
    const auto first = std::remove_if(m_uses.begin(), m_uses.end(), outside);
    // Counted before the erase, which invalidates `first`.
    const int dropped = int(m_uses.end() - first);
    m_uses.erase(first, m_uses.end());
    return dropped;
}

CString CVar::PrintUses() const
{
    if (m_uses.empty())
        return CString();
    CString text("  ");
    for (const CVarUse& use : m_uses)
        text.AppendFormat("%d.%d,", int(use.section), use.offset);
    return text + "\r\n";
}

void CVar::SaveUses(CArchive& ar) const
{
    const int count = std::min(GetUseCount(), kMaxStoredUses);
    ar << SHORT(count);
    for (int i = 0; i < count; ++i) {
        const CVarUse& use = m_uses[size_t(i)];
        ar << INT(use.offset) << BYTE(use.section) << INT(use.addend);
    }
}

void CVar::LoadUses(CArchive& ar, int version)
{
    m_uses.clear();
    SHORT count = 0;
    ar >> count;
    // A zero or negative count leaves the list empty.
    for (int i = 0; i < count; ++i) {
        CVarUse use{};
        BYTE section = 0;
        if (version >= 140) {
            INT offset = 0, addend = 0;
            ar >> offset >> section >> addend;
            use.offset = offset;
            use.addend = addend;
        } else {
            // Older files keep the addend in a byte, in units of 4.
            BYTE quarter = 0;
            if (version >= 39) {
                INT offset = 0;
                ar >> offset >> section >> quarter;
                use.offset = offset;
            } else {
                SHORT offset = 0;
                ar >> offset >> section >> quarter;
                use.offset = offset;
            }
            // The byte is unsigned, so old addends run from 0 to 1020; a stored 3 gives 12.
            use.addend = int32_t(quarter) * 4;
        }
        // A stored byte above 127 turns negative here, which DropUsesOutside rejects.
        use.section = int8_t(section);
        m_uses.push_back(use);
    }
}

void CVar::CopyPlacementTo(CVar& clone) const
{
    clone.m_dataOffset = m_dataOffset;
    clone.m_uses = m_uses;
}

void CVar::SaveHead(CArchive& ar) const
{
    // The type code goes out as one byte ahead of the name; LoadName reads back only the name.
    ar << BYTE(m_typeCode) << m_name;
}

std::unique_ptr<CVar> CreateVarOfType(int typeCode)
{
    switch (typeCode) {
    case vtFloat: return std::make_unique<CVarFloat>(CString());
    case vtFloatArray: return std::make_unique<CVarFloatArray>(CString());
    case vtInt: return std::make_unique<CVarInt>(CString());
    case vtDouble: return std::make_unique<CVarDouble>(CString());
    case vtDoubleArray: return std::make_unique<CVarDoubleArray>(CString());
    case vtIntArray: return std::make_unique<CVarIntArray>(CString());
    case vtMemRef: return std::make_unique<CVarMemRef>(CString());
    case vtMemArrayRef: return std::make_unique<CVarMemArrayRef>(CString());
    default: return nullptr;
    }
}
