/*
 * Fills a module from a built-in resource in the constructor and lays its connectors out in two
 * columns. Load, Save and Clone call CInst directly, past CInstCustom, so they deal with the
 * common record alone.
 */
#include "stream/primitives/CInstCustomPrimitive.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/ITypeRecord.h"

CInstCustomPrimitive::CInstCustomPrimitive(int typeId, CSynth* synth, CInstCustom* parent,
                                           int16_t x, int16_t y, uint16_t resourceId)
    : CInstCustom(typeId, synth, parent, x, y)
{
    // The catalogue entry gave connectors of its own; the ports are those of the boundary
    // components the resource holds, at their indexes.
    DropCatalogueConnectors();
    LoadFromModuleResource(resourceId);
    // Moves by the difference: contents loaded at 40 with x 100 shift by 60.
    MoveBy(x - GetX(), y - GetY());
}

void CInstCustomPrimitive::DropCatalogueConnectors()
{
    // The lists are cleared after the deletes so that no dead pointer is left for
    // ArrangeConnectors to walk.
    for (CConnectorIn* input : m_inputs)
        delete input;
    m_inputs.clear();
    for (CConnectorOut* output : m_outputs)
        delete output;
    m_outputs.clear();
}

void CInstCustomPrimitive::ArrangeConnectors()
{
    CInstCustom::ArrangeConnectors();
    const ITypeRecord* record = GetTypeRecord();
    // With a width of 20 the outputs sit at 18, and index 2 at height 7; without a type record
    // they sit at 0.
    const int16_t right = int16_t(record ? int(record->GetBounds().Width) - 2 : 0);
    for (int i = 0; i < GetInputCount(); ++i)
        m_inputs[size_t(i)]->SetOffsets(0, int16_t(2 * i + 3));
    for (int i = 0; i < GetOutputCount(); ++i)
        m_outputs[size_t(i)]->SetOffsets(right, int16_t(2 * i + 3));
}

void CInstCustomPrimitive::Load(CArchive& ar, int16_t fileVersion)
{
    CInst::Load(ar, fileVersion);
}

void CInstCustomPrimitive::Save(CArchive& ar)
{
    CInst::Save(ar);
}

CInst* CInstCustomPrimitive::Clone(CInstCustom* target)
{
    return CInst::Clone(target);
}
