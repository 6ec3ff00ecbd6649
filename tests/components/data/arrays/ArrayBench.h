#pragma once
// The data bench with the rows of the Float and Int array components copied from the real
// catalogue, so that each component gets exactly the connectors the product gives it.
#include "catalogue/PrimitiveSymbols.h"
#include "tests/components/data/base/DataBench.h"

#include <stdexcept>
#include <string>
#include <vector>

// Defines a component's connectors as the real catalogue's row for its id gives them.
inline void DefineFromCatalogueRow(TestCatalogue& catalogue, int id)
{
    const CPrimitiveSymbol* row = GetPrimitiveSymbol(id);
    if (!row)
        throw std::logic_error("no catalogue row for a component under test");
    std::vector<TestConnectorEntry> inputs;
    std::vector<TestConnectorEntry> outputs;
    for (int i = 0; i < row->GetInputCount(); ++i)
        inputs.push_back({row->GetInputType(i)});
    for (int j = 0; j < row->GetOutputCount(); ++j)
        outputs.push_back({row->GetOutputType(j)});
    catalogue.Define(id, inputs, outputs);
}

class ArrayBench : public DataBench {
public:
    ArrayBench()
    {
        for (int id : {350, 336, 87, 348, 337, 559, 587, 238, 588, 232, 550, 195, 529, 168, 454,
                       182, 613, 449, 356, 357})
            DefineFromCatalogue(id);
    }

    // The ids of the triggers that reached a probe, in order.
    static std::vector<CallId> Ids(const CProbeInst* probe)
    {
        std::vector<CallId> ids;
        for (const ProbeTrigger& trigger : probe->triggers)
            ids.push_back(trigger.id);
        return ids;
    }
    static void Forget(std::initializer_list<CProbeInst*> probes)
    {
        for (CProbeInst* probe : probes)
            probe->triggers.clear();
    }

protected:
    void DefineFromCatalogue(int id) { DefineFromCatalogueRow(Bench().Catalogue(), id); }
};

// The bytes of little-endian int32s and floats, as a stored body is written by hand.
class BodyBytes {
public:
    BodyBytes& Int(int32_t value) { return Raw(&value, 4); }
    BodyBytes& Float(float value) { return Raw(&value, 4); }
    BodyBytes& Bits(uint32_t bits) { return Raw(&bits, 4); }
    BodyBytes& Byte(BYTE value) { return Raw(&value, 1); }
    BodyBytes& Chars(const std::string& text) { return Raw(text.data(), text.size()); }
    std::vector<BYTE> bytes;

private:
    BodyBytes& Raw(const void* data, size_t size)
    {
        const BYTE* first = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), first, first + size);
        return *this;
    }
};
