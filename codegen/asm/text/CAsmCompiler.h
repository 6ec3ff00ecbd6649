#pragma once
// The assembler's action set: the grammar's actions collect operands and declarations,
// declarations create the image's variables and connector records, directives switch
// sections and define labels, and every instruction that has matched is handed, with
// its table row, to the instruction sink (the encoders) to be written into the image.
// One process-wide instance serves every assembly (see AssembleCode.h).
#include "codegen/asm/text/AsmInstructionTable.h"
#include "codegen/asm/text/AsmLiterals.h"
#include "codegen/asm/image/AsmNameIndex.h"
#include "codegen/asm/text/AsmRegisters.h"
#include "codegen/asm/text/CAsmBase.h"
#include "codegen/asm/text/CAsmEdgeRecorder.h"
#include "codegen/asm/text/CAsmOperandState.h"
#include "codegen/asm/text/CAsmReloadPass.h"
#include "codegen/asm/image/CCodeImage.h"
#include "platform/mfc/CString.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

class CAsmCompiler;

// Receives every instruction whose operand form has matched, to encode it from the
// compiler's operand state into the compiler's image.
class IAsmInstructionSink {
public:
    virtual ~IAsmInstructionSink() = default;
    virtual void OnInstruction(CAsmCompiler& compiler, const AsmInstruction& row) = 0;
};

class CAsmCompiler : public CAsmBase<CAsmCompiler> {
public:
    // A place in the code: where a label stands, or where a jump's rel32 placeholder is.
    struct AsmLabel {
        CString name;
        int offset = 0;
        int section = 0;
        int textOffset = -1; // uses: where the label name stands in the outer text
    };

    // --- For the driver ---------------------------------------------------------------
    // Makes `image` the image every action writes to; the operand state and the label
    // lists start empty. Between Begin and End the image is only added to: it is never
    // reset, loaded or replaced, so that the variables found in it stay its own.
    void Begin(CCodeImage* image);
    void End();
    // The name tables as CAsmBase resets them, and the variables found for their names
    // forgotten with them.
    void ResetParseState();
    CCodeImage* GetImage() const { return m_image; }
    void SetSink(IAsmInstructionSink* sink);
    IAsmInstructionSink* GetSink() const { return m_sink; }
    // Whether loads of values that a register still holds are taken from the register
    // (see CAsmReloadPass.h); on unless switched off.
    void SetRegisterReuse(bool enabled) { m_registerReuse = enabled; }
    bool GetRegisterReuse() const { return m_registerReuse; }
    // A parse of the `length` characters at `text` begins or ends; the outermost one is
    // the text that error and label positions count from.
    void EnterText(const char* text, size_t length);
    void LeaveText();
    // Patches every label use with the distance from the end of its placeholder to its
    // label. False at the first use whose label no statement of its section defines.
    bool ResolveLabels(AsmLabel& missing);

    // --- For the encoders -------------------------------------------------------------
    const CAsmOperandState& Operands() const { return m_encoding ? *m_encoding : m_ops; }
    CCodeImage& Image() { return *m_image; }
    // Records a use of the operand state's label at the current position and emits its
    // 4-byte placeholder.
    void AddLabelUse();

    // --- Actions ----------------------------------------------------------------------
    void OnStageNumber(char digit);
    void OnStage(Iter first, Iter last);
    void OnLabelName(Iter first, Iter last);
    void OnLabelDefinition(Iter first, Iter last);
    void OnInstruction(const AsmInstruction& row, Iter first, Iter last);
    void OnInstructionStart(Iter first, Iter last);
    void OnFirstRegister(Iter first, Iter last);
    void OnSecondRegister(Iter first, Iter last);
    void OnStackIndex(char digit);
    void OnImmediate(Iter first, Iter last);
    void OnImmediateConstant(Iter first, Iter last);
    void OnLabelReference(Iter first, Iter last);
    void OnKnownVariable(Iter first, Iter last);
    void OnUnknownName(Iter first, Iter last);
    void OnOperandSymbol(Iter first, Iter last);
    void OnAddressStart(Iter first, Iter last);
    void OnBaseRegister(Iter first, Iter last);
    void OnIndexRegister(Iter first, Iter last);
    void OnScale(Iter first, Iter last);
    void OnByteDisplacement(Iter first, Iter last);
    void OnDisplacement(Iter first, Iter last);
    void OnTableName(Iter first, Iter last);

    void OnConnectorKind(Iter first, Iter last);
    void OnTypeKeyword(Iter first, Iter last);
    void OnDeclaredName(Iter first, Iter last);
    void OnArraySize(Iter first, Iter last);
    void OnInitialValue(Iter first, Iter last);
    void OnInitialLane0(Iter first, Iter last) { SetLane(0, first, last); }
    void OnInitialLane1(Iter first, Iter last) { SetLane(1, first, last); }
    void OnInitialLane2(Iter first, Iter last) { SetLane(2, first, last); }
    void OnInitialLane3(Iter first, Iter last) { SetLane(3, first, last); }
    void OnRandomMin(Iter first, Iter last);
    void OnRandomMax(Iter first, Iter last);
    void OnRandomInit(Iter first, Iter last);
    void DeclareFloat(Iter first, Iter last);
    void DeclareDouble(Iter first, Iter last);
    void DeclareInt(Iter first, Iter last);
    void DeclareBool(Iter first, Iter last);
    void DeclareFloatArray(Iter first, Iter last);
    void DeclareDoubleArray(Iter first, Iter last);
    void DeclareIntArray(Iter first, Iter last);
    void DeclareBoolArray(Iter first, Iter last);
    void DeclareInput(Iter first, Iter last);
    void DeclareOutput(Iter first, Iter last);
    void DeclareArrayInput(Iter first, Iter last);
    void DeclareMemRef(Iter first, Iter last);
    void DeclareMemArrayRef(Iter first, Iter last);

private:
    using Base = CAsmBase<CAsmCompiler>;

    void SetLane(int lane, Iter first, Iter last);
    void DeclareConnector(bool output);
    void ClearLabelDefinitions();
    // The image's variable for the variable name numbered `number` (0 or more), looked
    // up in the image the first time only; null while the image has none of that name.
    CVar* VariableOfNumber(int number, Iter first, Iter last)
    {
        if (size_t(number) < m_variablesByNumber.size() && m_variablesByNumber[size_t(number)])
            return m_variablesByNumber[size_t(number)];
        return ResolveVariable(number, first, last);
    }
    CVar* ResolveVariable(int number, Iter first, Iter last);
    [[gnu::always_inline]] static inline int32_t ReadDecimal32(const char* text);
    static int32_t ReadLongDecimal32(const char* text);
    void EncodeRewritten(const AsmInstruction& row, const CAsmOperandState& ops);
    void Encode(const AsmInstruction& row, const CAsmOperandState* ops);
    static std::string_view View(Iter first, Iter last) { return std::string_view(first, size_t(last - first)); }

    CCodeImage* m_image = nullptr;
    IAsmInstructionSink* m_sink = nullptr;
    // The sink is the assembler's own encoder, which is then called directly.
    bool m_sinkIsEncoder = false;
    bool m_registerReuse = true;
    CAsmReloadPass m_reloads;
    CAsmEdgeRecorder m_edges;
    CAsmOperandState m_ops;
    // By variable number (see CAsmBase::VariableNumber): the image's variable of that
    // name, once found. Not owned; emptied with the name tables and at Begin and End.
    std::vector<CVar*> m_variablesByNumber;
    // What OnKnownVariable found, for the OnOperandSymbol of the same text: the name's
    // variable number, whose image variable OnOperandSymbol takes.
    struct KnownVariable {
        Iter first = nullptr;
        Iter last = nullptr;
        int number = -1;
    } m_known;
    // While an instruction is encoded from operands other than those the text wrote (a
    // reload read from a register instead): those operands.
    const CAsmOperandState* m_encoding = nullptr;
    CAsmDeclaration m_decl;
    int m_stage = 2;
    CString m_labelName;
    // Each section's label definitions by name, with their offsets: the first
    // definition wins.
    std::array<AsmNameIndex<int>, kCodeImageSectionCount> m_labelDefinitions;
    std::vector<AsmLabel> m_labelUses;
    const char* m_outerText = nullptr;
    int m_textDepth = 0;
};

// The operand actions the grammar calls for nearly every operand, in line in its parsers.

inline void CAsmCompiler::OnInstructionStart(Iter, Iter)
{
    m_ops.Reset();
}

inline void CAsmCompiler::OnFirstRegister(Iter first, Iter last)
{
    m_ops.firstReg = GetRegisterNumberOf(View(first, last));
}

inline void CAsmCompiler::OnSecondRegister(Iter first, Iter last)
{
    m_ops.secondReg = GetRegisterNumberOf(View(first, last));
}

[[gnu::always_inline]] inline void CAsmCompiler::OnKnownVariable(Iter first, Iter last)
{
    m_known = KnownVariable{first, last, VariableNumber(first, last)};
}

[[gnu::always_inline]] inline void CAsmCompiler::OnOperandSymbol(Iter first, Iter last)
{
    m_ops.operand.symbol.Set(first, int(last - first));
    const bool known = m_known.first == first && m_known.last == last && m_known.number >= 0;
    m_ops.operand.variable = known ? VariableOfNumber(m_known.number, first, last) : nullptr;
    m_known = KnownVariable();
}

// A decimal number with its sign as crt::atol reads it, in line for the few digits an
// element index or a displacement has; a longer number, which may need atol's clamping,
// and blanks before the number are left to atol.
int32_t CAsmCompiler::ReadDecimal32(const char* text)
{
    const char* p = text;
    const char sign = *p;
    const bool hasSign = sign == '+' || sign == '-';
    if (hasSign)
        ++p;
    unsigned digit = unsigned(*p - '0');
    if (digit > 9)
        return hasSign ? 0 : ReadLongDecimal32(text);
    int32_t value = int32_t(digit);
    // Nine digits always fit.
    for (int digits = 1; (digit = unsigned(*++p - '0')) <= 9; ++digits) {
        if (digits == 9)
            return ReadLongDecimal32(text);
        value = value * 10 + int32_t(digit);
    }
    return sign == '-' ? -value : value;
}

inline void CAsmCompiler::OnDisplacement(Iter first, Iter last)
{
    // The text may go on with " byte", where both conversions stop.
    const bool hex = last - first >= 3 && first[1] == 'x';
    const int32_t value = hex ? int32_t(uint32_t(ScanCHex(first + 2, 32))) : ReadDecimal32(first);
    uint32_t bytes = uint32_t(value);
    // After a variable the number counts its elements, unless "byte" follows it.
    if (!m_ops.operand.symbol.IsEmpty() && !m_ops.byteMark) {
        const CVar* var = m_ops.operand.variable ? m_ops.operand.variable
                                                 : m_image->FindVariableNamed(m_ops.operand.symbol.View());
        bytes *= uint32_t(var ? var->ElementSize() : 4);
    }
    m_ops.operand.disp = int32_t(bytes);
}

inline void CAsmCompiler::OnAddressStart(Iter, Iter)
{
    m_ops.operand.ClearAddress();
    m_ops.byteMark = false;
}

inline void CAsmCompiler::OnBaseRegister(Iter first, Iter last)
{
    m_ops.operand.baseReg = GetRegisterNumberOf(View(first, last));
}

inline void CAsmCompiler::OnIndexRegister(Iter first, Iter last)
{
    m_ops.operand.indexReg = GetRegisterNumberOf(View(first, last));
}
