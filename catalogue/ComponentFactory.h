#pragma once
// The component factory: the one way to create a component from its type id. A table of
// 1200 create functions indexed by type id; creating is a bounds test, an array read and
// one call. Which class serves which ids is data (FactoryRows.cpp); each library keeps a
// table of its classes, which is checked and entered under all of their ids
// (InstClassTables.h). An id whose class has not registered, or that has no row, creates
// nothing.
//
// The class decides which type id the new component carries (its catalogue entry and
// what it saves); GetCarriedTypeId tells it what the rows say.
#include "engine/protocol/InstClassEntry.h"
#include "engine/protocol/ProtocolTypes.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

constexpr int kFactorySlots = 1200;

class ComponentFactoryTable {
public:
    // Null for an id outside 0..1199 or without a registered class.
    InstCreateFunc operator[](uint32_t id) const
    {
        return id < uint32_t(kFactorySlots) ? m_entries[id].load(std::memory_order_acquire)
                                            : nullptr;
    }

private:
    friend int EnterInstClass(ComponentFactoryTable& table, const char* className,
                              InstCreateFunc create);
    friend void InstallFactoryOverlay(std::span<const struct FactoryRow> rows);
    std::atomic<InstCreateFunc> m_entries[kFactorySlots] = {};
};

// One row of the factory: a type id, the type id its component carries (0: the
// requested one) and the name of its class.
struct FactoryRow {
    uint16_t id;
    uint16_t carriedId;
    const char* className;
};

// The rows, sorted by type id.
std::span<const FactoryRow> GetFactoryRows();
// The row of a type id; null when it has none.
const FactoryRow* GetFactoryRow(int id);
// The type id a component requested as `id` carries; -1 for an id without a row.
int GetCarriedTypeId(int id);

// Rows that a deliverable puts over the common ones, before its classes register: each
// replaces the row of its id (a null class name leaves the id creating nothing). Once per
// process, before the first instance is made.
void InstallFactoryOverlay(std::span<const FactoryRow> rows);

// The registration tables of this library's own classes (modules, the tickers and the
// placeholders of the 32-bit-only types), which the process table holds from its first use.
std::vector<std::span<const InstClassEntry>> GetCatalogueClassTables();

// The process table. It holds the classes of this library from its first use (which
// the first registration counts as), so a later registration replaces them.
const ComponentFactoryTable& GetComponentFactoryTable();

// Enters `create` for every id whose row names the class, replacing what was there.
// Returns the number of ids entered (0: no row names the class). Any thread, also
// during static initialisation.
int RegisterInstClass(const char* className, InstCreateFunc create);

// A new component of type id, or null: for an id above 1199 (compared as unsigned), an
// id without a registered class, or no memory.
CInst* CreateInstByTypeId(uint32_t id, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y);

// Makes the engine find component types in this catalogue and create components with
// this factory. Called once on the start-up road (and by tests).
void InstallComponentCatalogue();
