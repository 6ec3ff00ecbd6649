#include "codegen/asm/text/CAsmEdgeRecorder.h"

#include "codegen/asm/image/CCodeImage.h"

void CAsmEdgeRecorder::Begin(const CCodeImage& image)
{
    m_abandoned = false;
    for (int s = 0; s < kCodeImageSectionCount; ++s) {
        m_edges[size_t(s)] = CodeEdges();
        m_next[size_t(s)] = image.GetSectionSize(s) == 0 ? 0 : kClosed;
    }
}

bool CAsmEdgeRecorder::IsAlignedLoad(const AsmInstruction& row, const CAsmOperandState& ops)
{
    return row.form == AsmForm::ops_xmm_xmmm && CAsmReloadPass::EffectOf(row) == AsmReloadEffect::AlignedMove &&
           ops.secondReg == kNoRegister && ops.firstReg < CodeEdges::kRegisters;
}

void CAsmEdgeRecorder::AddLeadingLoad(const CAsmReloadPass& pass, const CCodeImage& image, const AsmInstruction& row,
                                      const CAsmOperandState* encoded, int section, int start, int end)
{
    int& next = m_next[Index(section)];
    CodeEdges& edges = m_edges[Index(section)];
    CodeEdgeLoad load;
    if (!encoded || start != next || edges.leadingCount == CodeEdges::kMaxLeadingLoads ||
        !IsAlignedLoad(row, *encoded) || !pass.EdgeSlotOf(encoded->firstReg, image, &load.slot)) {
        next = kClosed;
        return;
    }
    load.offset = start;
    load.length = end - start;
    load.reg = encoded->firstReg;
    edges.leadingLoads[edges.leadingCount++] = load;
    next = end;
}

void CAsmEdgeRecorder::MarkEnd(const CAsmReloadPass& pass, const CCodeImage& image, int section)
{
    CodeEdges& edges = m_edges[Index(section)];
    edges.endKnown = 0;
    for (int reg = 0; reg < CodeEdges::kRegisters; ++reg) {
        if (pass.EdgeSlotOf(reg, image, &edges.endSlots[size_t(reg)]))
            edges.endKnown = uint8_t(edges.endKnown | 1u << reg);
    }
}

void CAsmEdgeRecorder::End(CCodeImage& image)
{
    for (int s = 0; s < kCodeImageSectionCount; ++s) {
        CodeEdges& edges = m_edges[size_t(s)];
        edges.recorded = !m_abandoned;
        if (m_abandoned)
            edges = CodeEdges();
        image.SetEdges(s, edges);
        m_edges[size_t(s)] = CodeEdges();
    }
}
