/*
 * Maps component type ids to create functions through one process-wide array of atomic slots,
 * filled on first use with the library's own rows and later by registrations or an overlay. Rows
 * go in through EnterInstClassRow, where a pinned row wins over later unpinned ones.
 * InstallComponentCatalogue hooks the type lookup and the creation function into the engine, whose
 * calls then end in a single slot read.
 */
#include "catalogue/ComponentFactory.h"

#include "catalogue/CInstPlaceholders.h"
#include "catalogue/CInstTickers.h"
#include "catalogue/PrimitiveSymbols.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/ITypeRecord.h"

// Enters a row in a table (the one writer of its slots).
bool EnterInstClassRow(ComponentFactoryTable& table, const InstClassEntry& row, bool pin);

namespace {

// Constant initialisation makes the table usable by registrations that run in static constructors,
// whatever their order.
constinit ComponentFactoryTable g_table;

const ITypeRecord* LookUpTypeRecord(int typeId)
{
    return GetPrimitiveSymbol(typeId);
}

CInst* CreateForEngine(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return CreateInstByTypeId(uint32_t(typeId), synth, parent, x, y);
}

const InstClassEntry kModuleClasses[] = {
    {1, 0, &CreateInstOf<CInstCustom>},
    {542, 1, &CreateInstOf<CInstCustom>},
    {543, 1, &CreateInstOf<CInstCustom>},
};

// The classes this library holds itself; later classes register where they are built.
void EnterOwnClasses()
{
    // Writes g_table directly, because calling Table() here would re-enter the initialisation of
    // its static.
    for (std::span<const InstClassEntry> table : GetCatalogueClassTables()) {
        for (const InstClassEntry& row : table)
            EnterInstClassRow(g_table, row, false);
    }
}

ComponentFactoryTable& Table()
{
    static const bool entered = (EnterOwnClasses(), true);
    (void)entered;
    return g_table;
}

}  // namespace

std::vector<std::span<const InstClassEntry>> GetCatalogueClassTables()
{
#if CORVANE_X86_COMPONENTS
    // The 32-bit x86 components' own table serves the placeholders' ids.
    return {kModuleClasses, GetTickerClasses()};
#else
    return {kModuleClasses, GetPlaceholderClasses(), GetTickerClasses()};
#endif
}

bool EnterInstClassRow(ComponentFactoryTable& table, const InstClassEntry& row, bool pin)
{
    if (row.id < 1 || row.id >= kFactorySlots)
        return false;
    ComponentFactoryTable::Slot& slot = table.m_slots[row.id];
    if (slot.pinned.load(std::memory_order_acquire) && !pin)
        return false;
    // Row {542, 1} carries 1, and row {1, 0} carries its own id. A pinned row without a create
    // function stores 0, so the id reads as having no row while the pin still keeps later
    // registrations out.
    const uint16_t carried = !row.create && pin ? 0 : row.carriedId ? row.carriedId : row.id;
    // Stored before create, so a reader that acquires the new function also sees the carried id
    // that belongs to it.
    slot.carried.store(carried, std::memory_order_release);
    slot.create.store(row.create, std::memory_order_release);
    if (pin)
        slot.pinned.store(true, std::memory_order_release);
    return true;
}

void InstallFactoryOverlay(std::span<const InstClassEntry> rows)
{
    ComponentFactoryTable& table = Table();
    for (const InstClassEntry& row : rows)
        EnterInstClassRow(table, row, true);
}

int GetCarriedTypeId(int id)
{
    // Id 0 passes this test, but no row can enter slot 0, so it still yields -1 below.
    if (id < 0 || id >= kFactorySlots)
        return -1;
    const uint16_t carried = Table().m_slots[id].carried.load(std::memory_order_acquire);
    return carried ? carried : -1;
}

bool RegisterInstClass(const InstClassEntry& row)
{
    return EnterInstClassRow(Table(), row, false);
}

const ComponentFactoryTable& GetComponentFactoryTable()
{
    return Table();
}

CInst* CreateInstByTypeId(uint32_t id, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    // A negative id from CreateForEngine wraps to a huge unsigned value and is refused here.
    if (id >= uint32_t(kFactorySlots))
        return nullptr;
    InstCreateFunc create = GetComponentFactoryTable()[id];
    return create ? create(int32_t(id), synth, parent, x, y) : nullptr;
}

void InstallComponentCatalogue()
{
    SetTypeRecordLookup(&LookUpTypeRecord);
    SetInstFactory(&CreateForEngine);
}
