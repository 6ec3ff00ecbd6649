#pragma once
#include "catalogue/PrimitiveSymbols.h"
#include "base/RunMode.h"
#include "catalogue/types/CInOutSymbol.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

// Sets the process run mode for a scope.
class ScopedRunMode {
public:
    explicit ScopedRunMode(int mode) : m_previous(GetRunMode()) { SetRunMode(mode); }
    ~ScopedRunMode() { SetRunMode(m_previous); }
    ScopedRunMode(const ScopedRunMode&) = delete;
    ScopedRunMode& operator=(const ScopedRunMode&) = delete;

private:
    int m_previous;
};

// A catalogue built in a given run mode, apart from the process table.
inline std::unique_ptr<PrimitiveSymbolTable> BuildTableInRunMode(int mode,
                                                                 ISymbolGlyphMeasurer* measurer = nullptr)
{
    ScopedRunMode runMode(mode);
    auto table = std::make_unique<PrimitiveSymbolTable>();
    BuildPrimitiveSymbols1(*table, measurer);
    BuildPrimitiveSymbols2(*table, measurer);
    BuildPrimitiveSymbols3(*table, measurer);
    return table;
}

// Extents by glyph text; the title is looked up by its caption, as the drawing layer
// measures it (caption plus margin).
class FakeMeasurer : public ISymbolGlyphMeasurer {
public:
    std::map<std::string, float> widths;
    float unknownWidth = 0;
    int calls = 0;

    SymbolGlyphExtent GetExtent(const SymbolGlyph& glyph) override
    {
        ++calls;
        auto it = widths.find(glyph.text.GetString());
        return {it == widths.end() ? unknownWidth : it->second, 1.6f};
    }
};

// "type@x,y" per connector, separated by spaces.
inline std::string DescribeConnectors(const std::vector<SymbolConnector>& list)
{
    std::string text;
    for (const SymbolConnector& c : list) {
        char item[64];
        std::snprintf(item, sizeof item, "%s%d@%g,%g", text.empty() ? "" : " ",
                      c.type ? c.type->GetIndex() : -1, double(c.x), double(c.y));
        text += item;
    }
    return text;
}
