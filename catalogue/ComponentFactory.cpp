#include "catalogue/ComponentFactory.h"

#include "catalogue/CInstPlaceholders.h"
#include "catalogue/CInstTickers.h"
#include "catalogue/PrimitiveSymbols.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/ITypeRecord.h"

#include <algorithm>
#include <cstring>

// Enters a class in a table (the one writer of its entries).
int EnterInstClass(ComponentFactoryTable& table, const char* className, InstCreateFunc create);

namespace {

constinit ComponentFactoryTable g_table;

std::vector<FactoryRow>& OverlayRows()
{
    static std::vector<FactoryRow> rows;
    return rows;
}

const FactoryRow* OverlayRow(int id)
{
    for (const FactoryRow& row : OverlayRows())
        if (row.id == id)
            return &row;
    return nullptr;
}

const ITypeRecord* LookUpTypeRecord(int typeId)
{
    return GetPrimitiveSymbol(typeId);
}

CInst* CreateForEngine(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return CreateInstByTypeId(uint32_t(typeId), synth, parent, x, y);
}

const InstClassEntry kModuleClasses[] = {
    {"CInstCustom", &CreateInstOf<CInstCustom>},
};

// The classes this library holds itself; later classes register where they are built.
void EnterOwnClasses()
{
    for (std::span<const InstClassEntry> table : GetCatalogueClassTables()) {
        for (const InstClassEntry& entry : table)
            EnterInstClass(g_table, entry.className, entry.create);
    }
}

ComponentFactoryTable& Table()
{
    static const bool entered = (EnterOwnClasses(), true);
    (void)entered;
    return g_table;
}

// The create function a class is registered with under any row that names it now; null
// when it is not registered.
InstCreateFunc RegisteredCreate(const ComponentFactoryTable& table, const char* className)
{
    for (const FactoryRow& row : GetFactoryRows()) {
        const FactoryRow* current = OverlayRow(row.id);
        const char* name = current ? current->className : row.className;
        if (name && std::strcmp(name, className) == 0)
            if (InstCreateFunc create = table[row.id])
                return create;
    }
    for (const FactoryRow& row : OverlayRows())
        if (row.className && std::strcmp(row.className, className) == 0)
            if (InstCreateFunc create = table[row.id])
                return create;
    return nullptr;
}

}  // namespace

std::vector<std::span<const InstClassEntry>> GetCatalogueClassTables()
{
    return {kModuleClasses, GetPlaceholderClasses(), GetTickerClasses()};
}

int EnterInstClass(ComponentFactoryTable& table, const char* className, InstCreateFunc create)
{
    int entered = 0;
    for (const FactoryRow& row : OverlayRows()) {
        if (row.className && std::strcmp(row.className, className) == 0) {
            table.m_entries[row.id].store(create, std::memory_order_release);
            ++entered;
        }
    }
    for (const FactoryRow& row : GetFactoryRows()) {
        if (!OverlayRow(row.id) && std::strcmp(row.className, className) == 0) {
            table.m_entries[row.id].store(create, std::memory_order_release);
            ++entered;
        }
    }
    return entered;
}

const FactoryRow* GetFactoryRow(int id)
{
    if (const FactoryRow* overlay = OverlayRow(id))
        return overlay->className ? overlay : nullptr;
    std::span<const FactoryRow> rows = GetFactoryRows();
    auto it = std::lower_bound(rows.begin(), rows.end(), id,
                               [](const FactoryRow& row, int key) { return row.id < key; });
    return it != rows.end() && it->id == id ? &*it : nullptr;
}

void InstallFactoryOverlay(std::span<const FactoryRow> rows)
{
    ComponentFactoryTable& table = Table();
    // A class registered before the overlay keeps serving the rows that name it there;
    // looked up first, since the overlay may also take a row of the class away.
    std::vector<InstCreateFunc> registered;
    for (const FactoryRow& row : rows)
        registered.push_back(row.className ? RegisteredCreate(table, row.className) : nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        OverlayRows().push_back(rows[i]);
        table.m_entries[rows[i].id].store(registered[i], std::memory_order_release);
    }
}

int GetCarriedTypeId(int id)
{
    const FactoryRow* row = GetFactoryRow(id);
    if (!row)
        return -1;
    return row->carriedId ? row->carriedId : row->id;
}

int RegisterInstClass(const char* className, InstCreateFunc create)
{
    return EnterInstClass(Table(), className, create);
}

const ComponentFactoryTable& GetComponentFactoryTable()
{
    return Table();
}

CInst* CreateInstByTypeId(uint32_t id, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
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
