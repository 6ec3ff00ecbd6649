/*
 * Builds the table of type descriptors and hands out the shared one. A build clears the table,
 * asks the installed factory for a measurer if glyphs are built, and passes both to the three
 * builders, which store descriptors through NewPrimitiveSymbol. The factory has to be installed
 * before the first lookup, because the shared table is built only once.
 */
#include "catalogue/PrimitiveSymbols.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<SymbolMeasurerFactory> g_measurerFactory{nullptr};

}  // namespace

void PrimitiveSymbolTable::Clear()
{
    for (auto& slot : m_slots)
        slot.reset();
}

void PrimitiveSymbolTable::Store(int id, std::unique_ptr<CPrimitiveSymbol> symbol)
{
    m_slots.at(size_t(id)) = std::move(symbol);
}

CPrimitiveSymbol* NewPrimitiveSymbol(PrimitiveSymbolTable& table, int id)
{
    // The unsigned comparison also rejects negative ids.
    if (unsigned(id) >= unsigned(kPrimitiveSymbolSlots))
        throw "Symbols array is too small";
    auto symbol = std::make_unique<CPrimitiveSymbol>(id);
    CPrimitiveSymbol* result = symbol.get();
    table.Store(id, std::move(symbol));
    return result;
}

SymbolMeasurerFactory SetSymbolMeasurerFactory(SymbolMeasurerFactory factory)
{
    return g_measurerFactory.exchange(factory);
}

void BuildPrimitiveSymbols(PrimitiveSymbolTable& table)
{
    table.Clear();
    std::unique_ptr<ISymbolGlyphMeasurer> measurer;
    if (SymbolGlyphsAreBuilt())
        if (SymbolMeasurerFactory factory = g_measurerFactory.load())
            measurer = factory();
    BuildPrimitiveSymbols1(table, measurer.get());
    BuildPrimitiveSymbols2(table, measurer.get());
    BuildPrimitiveSymbols3(table, measurer.get());
}

const PrimitiveSymbolTable& GetPrimitiveSymbols()
{
    // Lives until the process exits, which deletes every descriptor.
    static PrimitiveSymbolTable table;
    static std::atomic<bool> built{false};
    static std::mutex buildMutex;
    // The acquire load pairs with the release store below, so a thread that sees true also sees
    // the finished table. The second test, under the lock, stops a waiting thread from building
    // again.
    if (!built.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(buildMutex);
        if (!built.load(std::memory_order_relaxed)) {
            BuildPrimitiveSymbols(table);
            built.store(true, std::memory_order_release);
        }
    }
    return table;
}

const CPrimitiveSymbol* GetPrimitiveSymbol(int id)
{
    if (id < 1 || id >= kPrimitiveSymbolSlots)
        return nullptr;
    return GetPrimitiveSymbols()[id];
}
