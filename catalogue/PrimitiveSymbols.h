#pragma once
// The component type catalogue: 1200 slots indexed by component type id, one
// descriptor for each of the 568 types with a fixed shape, null elsewhere. The process
// table is built on first use, from any thread, and read-only afterwards; tests build
// tables of their own (for another run mode, say) with BuildPrimitiveSymbols.
#include "catalogue/CPrimitiveSymbol.h"
#include "catalogue/PrimitiveRow.h"

#include <array>
#include <memory>
#include <span>

constexpr int kPrimitiveSymbolSlots = 1200;

class PrimitiveSymbolTable {
public:
    // Null for an id outside 0..1199 or an empty slot.
    CPrimitiveSymbol* operator[](int id) const
    {
        return unsigned(id) < unsigned(kPrimitiveSymbolSlots) ? m_slots[size_t(id)].get() : nullptr;
    }
    void Clear();
    // Stores a descriptor in its slot, replacing (and deleting) what was there.
    void Store(int id, std::unique_ptr<CPrimitiveSymbol> symbol);

private:
    std::array<std::unique_ptr<CPrimitiveSymbol>, kPrimitiveSymbolSlots> m_slots;
};

// The process table; the first call builds it. When the build throws, the exception
// leaves to the caller and the next call builds again.
const PrimitiveSymbolTable& GetPrimitiveSymbols();
// The descriptor of a type id; null for ids below 1 or above 1199 and for empty slots.
const CPrimitiveSymbol* GetPrimitiveSymbol(int id);

// Empties a table and runs the three builders into it in the current run mode, with a
// measuring context in run modes 0, 4 and 5 when the drawing layer provides one.
void BuildPrimitiveSymbols(PrimitiveSymbolTable& table);
// The builders of ids 1 to 295, 303 to 662 and 1000 to 1199, in that order. The
// measurer may be null: standard primitives then keep the box BeginStdPrimitive gives.
void BuildPrimitiveSymbols1(PrimitiveSymbolTable& table, ISymbolGlyphMeasurer* measurer);
void BuildPrimitiveSymbols2(PrimitiveSymbolTable& table, ISymbolGlyphMeasurer* measurer);
void BuildPrimitiveSymbols3(PrimitiveSymbolTable& table, ISymbolGlyphMeasurer* measurer);

// An empty descriptor with its type id, stored in slot id. An id outside 0..1199 throws
// the C string "Symbols array is too small".
CPrimitiveSymbol* NewPrimitiveSymbol(PrimitiveSymbolTable& table, int id);

// The drawing layer's measuring context for the build (null: none, nothing is fitted).
using SymbolMeasurerFactory = std::unique_ptr<ISymbolGlyphMeasurer> (*)();
SymbolMeasurerFactory SetSymbolMeasurerFactory(SymbolMeasurerFactory factory);

// The one builder behind the three: makes a descriptor per row, in row order, with the
// steps of its id.
void BuildPrimitiveRows(PrimitiveSymbolTable& table, ISymbolGlyphMeasurer* measurer,
                        std::span<const PrimitiveRow> rows,
                        std::span<const SymbolStepRow> steps);
