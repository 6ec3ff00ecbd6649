#include "codegen/asm/text/CAsmEdgeRecorder.h"

#include "codegen/asm/image/CCodeImage.h"

namespace {

constexpr BYTE kDataBlockRegister = 5;

// Forms whose first operand is an xmm register the instruction writes.
bool WritesFirstXmm(AsmForm form)
{
    switch (form) {
    case AsmForm::ops_xmm_xmm:
    case AsmForm::ops_xmm_m:
    case AsmForm::ops_xmm_xmmm:
    case AsmForm::ops_xmm_rm32:
    case AsmForm::ops_xmm_imm8:
    case AsmForm::ops_xmm_xmmm_pred:
    case AsmForm::ops_xmm_xmmm_imm8:
        return true;
    default:
        return false;
    }
}

// Forms whose first operand is a general register the instruction may write.
bool WritesFirstGeneral(AsmForm form)
{
    switch (form) {
    case AsmForm::ops_r32_rm32:
    case AsmForm::ops_r32_imm:
    case AsmForm::ops_r32_rm32_imm:
    case AsmForm::ops_r32_xmmm:
    case AsmForm::ops_r64_rm64:
    case AsmForm::ops_r64_imm64:
    case AsmForm::ops_r64_rm32:
    case AsmForm::ops_rx_rmx:
        return true;
    default:
        return false;
    }
}

// Forms whose first operand, a register or memory, the instruction may write.
bool WritesFirstRegisterOrMemory(AsmForm form)
{
    switch (form) {
    case AsmForm::ops_rm32_r32:
    case AsmForm::ops_rm32_imm8:
    case AsmForm::ops_rm32_imm:
    case AsmForm::ops_rm64_r64:
    case AsmForm::ops_rm64_imm:
    case AsmForm::ops_rmx_imm:
    case AsmForm::ops_rmx_rx:
    case AsmForm::ops_rm32:
    case AsmForm::ops_rm32_xmm:
    case AsmForm::ops_xmmm_xmm:
    case AsmForm::ops_m_xmm:
        return true;
    default:
        return false;
    }
}

// Instructions whose effect the forms do not tell: they leave the code, write their
// second operand too, or write memory they do not name.
bool HasHiddenEffect(std::string_view mnemonic)
{
    for (const std::string_view name : {"call", "ret", "xchg", "xadd", "cmpxchg"}) {
        if (mnemonic == name)
            return true;
    }
    return false;
}

} // namespace

void CAsmEdgeRecorder::Begin(const CCodeImage& image)
{
    m_abandoned = false;
    for (int s = 0; s < kCodeImageSectionCount; ++s) {
        m_edges[size_t(s)] = CodeEdges();
        m_next[size_t(s)] = image.GetSectionSize(s) == 0 ? 0 : kClosed;
        // Bytes from an earlier text are of unknown effect.
        m_edges[size_t(s)].seeThrough = image.GetSectionSize(s) == 0;
    }
}

void CAsmEdgeRecorder::AddEffect(const CCodeImage& image, const AsmInstruction& row, const CAsmOperandState& ops,
                                 CodeEdges& edges)
{
    const std::string_view mnemonic = row.mnemonic;
    const AsmForm form = row.form;
    if (HasHiddenEffect(mnemonic)) {
        edges.seeThrough = false;
        return;
    }
    // A jump to a label goes to the image's own code; x87 register forms touch no xmm
    // register and no memory; a push writes the stack only.
    if (form == AsmForm::ops_label || form == AsmForm::ops_st0_sti || form == AsmForm::ops_sti_st0 ||
        form == AsmForm::ops_sti || (mnemonic == "push" && form == AsmForm::ops_rm32_64))
        return;
    const bool pop = mnemonic == "pop" && form == AsmForm::ops_rm32_64;
    const bool aligned = CAsmReloadPass::EffectOf(row) == AsmReloadEffect::AlignedMove;
    if (WritesFirstXmm(form)) {
        if (ops.firstReg >= CodeEdges::kRegisters) {
            edges.seeThrough = false;
            return;
        }
        const uint8_t from = ops.secondReg;
        CodeEdgeSlot slot;
        WriteXmm(edges, ops.firstReg);
        if (aligned && from == kNoRegister && NameSlot(image, ops.operand, &slot))
            Hold(edges, ops.firstReg, slot);
        else if (aligned && from < CodeEdges::kRegisters && (edges.heldKnown >> from & 1u)) {
            edges.heldKnown = uint8_t(edges.heldKnown | 1u << ops.firstReg);
            edges.heldSlots[size_t(ops.firstReg)] = edges.heldSlots[size_t(from)];
            edges.heldAfter[size_t(ops.firstReg)] = edges.heldAfter[size_t(from)];
        }
    } else if (WritesFirstGeneral(form)) {
        if (ops.firstReg == kDataBlockRegister)
            edges.seeThrough = false;
    } else if (WritesFirstRegisterOrMemory(form) || pop) {
        if (ops.firstReg == kNoRegister) {
            CodeEdgeSlot slot;
            if (AddWrite(image, ops.operand, edges) && aligned && ops.secondReg < CodeEdges::kRegisters &&
                NameSlot(image, ops.operand, &slot))
                Hold(edges, ops.secondReg, slot);
        } else if (form == AsmForm::ops_xmmm_xmm && ops.firstReg < CodeEdges::kRegisters) {
            WriteXmm(edges, ops.firstReg);
        } else if (form == AsmForm::ops_xmmm_xmm || form == AsmForm::ops_m_xmm || ops.firstReg == kDataBlockRegister) {
            edges.seeThrough = false;
        }
    } else {
        // Anything else (x87 memory forms, instructions without operands, immediate
        // jumps) is taken as unknown.
        edges.seeThrough = false;
    }
}

bool CAsmEdgeRecorder::NameSlot(const CCodeImage& image, const CAsmOperand& operand, CodeEdgeSlot* slot)
{
    if (operand.indexReg != kNoRegister || !operand.tableName.IsEmpty())
        return false;
    slot->disp = operand.disp;
    if (operand.symbol.IsEmpty()) {
        slot->variable = -1;
        return operand.baseReg == kDataBlockRegister;
    }
    // A variable lives in the data block, whatever base the text wrote; another base
    // register would move it.
    if (operand.baseReg != kNoRegister && operand.baseReg != kDataBlockRegister)
        return false;
    const CVar* var = operand.variable ? operand.variable : image.FindVariableNamed(operand.symbol.View());
    slot->variable = image.IndexOfVariable(var);
    return slot->variable >= 0;
}

bool CAsmEdgeRecorder::AddWrite(const CCodeImage& image, const CAsmOperand& operand, CodeEdges& edges)
{
    CodeEdgeSlot slot;
    if (!NameSlot(image, operand, &slot) || edges.writeCount == CodeEdges::kMaxWrites) {
        edges.seeThrough = false;
        return false;
    }
    edges.writes[edges.writeCount++] = slot;
    return true;
}

void CAsmEdgeRecorder::Hold(CodeEdges& edges, int reg, const CodeEdgeSlot& slot)
{
    edges.heldKnown = uint8_t(edges.heldKnown | 1u << reg);
    edges.heldSlots[size_t(reg)] = slot;
    // Its own store is before, not after.
    edges.heldAfter[size_t(reg)] = edges.writeCount;
}

void CAsmEdgeRecorder::WriteXmm(CodeEdges& edges, int reg)
{
    edges.xmmWritten = uint8_t(edges.xmmWritten | 1u << reg);
    edges.heldKnown = uint8_t(edges.heldKnown & ~(1u << reg));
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
