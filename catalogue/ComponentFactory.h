#pragma once
// The component factory: the one way to create a component from its type id. A table of
// 1200 create functions indexed by type id; creating is a bounds test, an array read and
// one call. Which class serves which ids is data: each library keeps a table of rows
// (type id, carried type id, create function) for its classes, which is checked and
// entered row by row (InstClassTables.h). An id without a row creates nothing.
//
// The class decides which type id the new component carries (its catalogue entry and
// what it saves); GetCarriedTypeId tells what its row says.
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
        return id < uint32_t(kFactorySlots) ? m_slots[id].create.load(std::memory_order_acquire)
                                            : nullptr;
    }

private:
    friend bool EnterInstClassRow(ComponentFactoryTable& table, const InstClassEntry& row,
                                  bool pin);
    friend int GetCarriedTypeId(int id);
    struct Slot {
        std::atomic<InstCreateFunc> create{nullptr};
        std::atomic<uint16_t> carried{0};  // 0: the id has no row
        std::atomic<bool> pinned{false};   // a deliverable's own row, which stays
    };
    Slot m_slots[kFactorySlots];
};

// The type id a component requested as `id` carries by its row; -1 for an id without one.
int GetCarriedTypeId(int id);

// Rows that a deliverable puts over the common ones, whenever these register: each
// replaces the row of its id, and a row without a create function leaves the id without
// a row. Once per process, before the first instance is made.
void InstallFactoryOverlay(std::span<const InstClassEntry> rows);

// The registration tables of this library's own classes (modules, tickers and, unless the x86
// components serve them, the 32-bit-only types' placeholders), held from the table's first use.
std::vector<std::span<const InstClassEntry>> GetCatalogueClassTables();

// The process table. It holds the classes of this library from its first use (which
// the first registration counts as), so a later registration replaces them.
const ComponentFactoryTable& GetComponentFactoryTable();

// Enters one row, replacing what its id held, unless a deliverable's row holds the id.
// False for an id outside 1..1199 and for a held one. Any thread, also during static
// initialisation.
bool RegisterInstClass(const InstClassEntry& row);

// A new component of type id, or null: for an id above 1199 (compared as unsigned), an
// id without a registered class, or no memory.
CInst* CreateInstByTypeId(uint32_t id, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y);

// Makes the engine find component types in this catalogue and create components with
// this factory. Called once on the start-up road (and by tests).
void InstallComponentCatalogue();
