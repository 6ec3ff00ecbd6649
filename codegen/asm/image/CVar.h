#pragma once
// A variable of compiled code: a named slot in the data block of a sound process. The
// variable remembers every place in the code that refers to it (use records), so that
// the code image can patch those places once the slot's offset is known; it knows its
// size, writes its initial value lane by lane, can be fed from an input connector, and
// stores itself inside a saved code image. Every stream value has four lanes, so a
// variable holds four values per element.
#include "codegen/asm/image/CVarFeed.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

// Type codes, as stored.
enum VarTypeCode : int {
    vtBase = 0,
    vtFloat = 1,
    vtFloatArray = 2,
    vtInt = 3,
    vtDouble = 4,
    vtDoubleArray = 5,
    vtIntArray = 6,
    vtMemRef = 7,
    vtMemArrayRef = 8,
};

// One place in the code that refers to a variable: the 32-bit field at `offset` of
// section `section` must hold the variable's data offset + `addend`.
// A plain record (no member defaults), so that a growing list moves its uses as one block
// of bytes: a variable of a long text collects thousands of them.
struct CVarUse {
    int32_t offset;
    int8_t section;
    int32_t addend;
};
static_assert(std::is_trivial_v<CVarUse>);

class CVar {
public:
    virtual ~CVar() = default;
    CVar(const CVar&) = delete;
    CVar& operator=(const CVar&) = delete;

    const CString& GetName() const { return m_name; }
    int GetTypeCode() const { return m_typeCode; }
    int GetDataOffset() const { return m_dataOffset; }
    void SetDataOffset(int offset) { m_dataOffset = offset; }

    // Points the storage at dataBlock + data offset, then writes lane `lane` (0..3) of
    // the initial value. The owner is needed by variables fed from a connector.
    virtual void InitLane(IVarOwner* owner, BYTE* dataBlock, int lane);
    // The connector that feeds the variable (not owned); null unbinds.
    void BindConnector(IVarFeed* connector) { m_connector = connector; }
    IVarFeed* GetBoundConnector() const { return m_connector; }
    // Refreshes all four lanes from the bound connector (arrays and memory variables).
    virtual void UpdateFromConnector(uint32_t /*callId*/) {}
    void ClearStorage() { m_storage = nullptr; }
    BYTE* GetStorage() const { return m_storage; }

    // The stored record: u8 type code, the name, then the class's fields.
    virtual void Save(CArchive& ar) const = 0;
    // Reads the record that follows the type code, in the form of file version `version`.
    virtual void Load(CArchive& ar, int version) = 0;
    // The same name, definition, data offset and use records; no storage, no connector.
    virtual std::unique_ptr<CVar> Clone() const = 0;

    // In line: the encoders add one for nearly every memory operand.
    [[gnu::always_inline]] void AddUse(int32_t offset, int32_t addend, int section)
    {
        if (m_uses.size() == m_uses.capacity())
            GrowUses();
        m_uses.push_back(CVarUse{offset, int8_t(section), addend});
    }
    // Null when index is outside 0 .. count - 1.
    const CVarUse* GetUse(int index) const;
    int GetUseCount() const { return int(m_uses.size()); }
    // Loading: removes the uses whose field does not lie wholly inside its section, so
    // that nothing is ever patched outside the code; returns how many went.
    int DropUsesOutside(const std::array<int, 4>& sectionSizes);

    // The unit of an element index on this variable: 4 for float and int values, 8 for
    // double values and memory references.
    virtual int ElementSize() const = 0;
    // The slot's size in the data block.
    virtual int64_t SizeInBytes() const = 0;
    // The variable's line in the code image dump.
    virtual CString PrintDeclaration() const = 0;
    // "  1.5,1.20,\r\n": section and offset of each use; empty without uses.
    CString PrintUses() const;

    void SaveUses(CArchive& ar) const;
    void LoadUses(CArchive& ar, int version);
    void CopyUsesTo(CVar& target) const { target.m_uses = m_uses; }

    // The stored use list holds at most this many records (its count is 16-bit).
    static constexpr int kMaxStoredUses = 32767;

protected:
    CVar(int typeCode, const CString& name) : m_name(name), m_typeCode(typeCode) {}
    // The data offset and uses, for Clone.
    void CopyPlacementTo(CVar& clone) const;
    // Type code and name, the start of every record.
    void SaveHead(CArchive& ar) const;
    void LoadName(CArchive& ar) { ar >> m_name; }

    CString m_name;

private:
    // Room for more uses: a variable that is used at all is mostly used a few times, so
    // the list starts with room for several rather than growing from one; a variable
    // used often is used very often, so the room grows fast.
    void GrowUses();

    int32_t m_dataOffset = 0;
    int m_typeCode;
    BYTE* m_storage = nullptr;
    std::vector<CVarUse> m_uses;
    IVarFeed* m_connector = nullptr;
};

// A variable of the class a stored type code names, with an empty name, for the loader
// to fill; null for a code outside 1..8.
std::unique_ptr<CVar> CreateVarOfType(int typeCode);
