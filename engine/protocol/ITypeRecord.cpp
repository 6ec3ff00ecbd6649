/*
 * Builds a type record's shared queries and connector construction on its virtual entry getters,
 * and holds the two replaceable function pointers through which records and components are
 * obtained. Type queries and connector builders read the same entry symbols, so a connector's
 * descriptor and its reported type come from one source. Both pointers start null, and each
 * look-up then gives null.
 */
#include "engine/protocol/ITypeRecord.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <atomic>

namespace {

std::atomic<TypeRecordLookup> g_lookup{nullptr};
std::atomic<InstCreateByIdFunc> g_factory{nullptr};

// A null symbol counts as type 0, the same result as an index out of range.
int TypeOf(const CInOutSymbol* symbol)
{
    return symbol ? symbol->GetIndex() : 0;
}

// Offsets are stored as whole grid units, truncated toward zero.
template <class Connector>
Connector* NewConnector(CInst* owner, int index, Gdiplus::PointF offset, CInOutSymbol* symbol)
{
    // An offset of (2.75, -1.5) is stored as (2, -1).
    auto* connector = new Connector(owner, index, int16_t(offset.X), int16_t(offset.Y));
    connector->SetTypeDescriptor(symbol);
    return connector;
}

} // namespace

int ITypeRecord::GetInputType(int index) const
{
    return (index >= 0 && index < GetInputCount()) ? TypeOf(GetInputSymbol(index)) : 0;
}

int ITypeRecord::GetOutputType(int index) const
{
    return (index >= 0 && index < GetOutputCount()) ? TypeOf(GetOutputSymbol(index)) : 0;
}

bool ITypeRecord::HasConnectorType(int type) const
{
    for (int i = 0; i < GetInputCount(); ++i) {
        if (GetInputType(i) == type)
            return true;
    }
    for (int i = 0; i < GetOutputCount(); ++i) {
        if (GetOutputType(i) == type)
            return true;
    }
    return false;
}

// The connector's index is the vector's size before the append: with two connectors already
// present, entry 0 becomes connector 2 but keeps its own offset and symbol.
void ITypeRecord::CreateOutputConnectors(CInst* owner, std::vector<CConnectorOut*>& outputs) const
{
    for (int i = 0; i < GetOutputCount(); ++i)
        outputs.push_back(NewConnector<CConnectorOut>(owner, int(outputs.size()), GetOutputOffset(i),
                                                      GetOutputSymbol(i)));
}

void ITypeRecord::CreateInputConnectors(CInst* owner, std::vector<CConnectorIn*>& inputs) const
{
    for (int i = 0; i < GetInputCount(); ++i)
        inputs.push_back(NewConnector<CConnectorIn>(owner, int(inputs.size()), GetInputOffset(i),
                                                    GetInputSymbol(i)));
}

const ITypeRecord* GetTypeRecord(int typeId)
{
    TypeRecordLookup lookup = g_lookup.load();
    return lookup ? lookup(typeId) : nullptr;
}

// Swaps in one atomic step, so the caller can later put back exactly what it replaced.
TypeRecordLookup SetTypeRecordLookup(TypeRecordLookup lookup)
{
    return g_lookup.exchange(lookup);
}

CInst* CreateInstanceOfType(CInstCustom* module, int typeId, CSynth* synth, int x, int y)
{
    InstCreateByIdFunc factory = g_factory.load();
    return factory ? factory(typeId, synth, module, x, y) : nullptr;
}

InstCreateByIdFunc SetInstFactory(InstCreateByIdFunc factory)
{
    return g_factory.exchange(factory);
}
