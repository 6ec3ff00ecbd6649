#pragma once
// The translator's action set: the grammar's actions record declarations, push operands
// and call the code generators, so that the assembler text is produced during the parse.
// One instance translates one text at a time; it owns its grammar, built once with it.
#include "codegen/dsp/CDspBase.h"
#include "codegen/dsp/CDspCodeGen.h"
#include "codegen/dsp/DspGrammer.h"
#include "codegen/dsp/DspLaneSelection.h"
#include "codegen/dsp/DspSampleCarry.h"

#include <string>
#include <vector>

class CDspTranslator : public CDspBase<CDspTranslator> {
public:
    struct Result {
        std::string text;      // the assembler text; the prologue alone on failure
        bool ok = false;
        int errorPosition = -1; // where the failed directive, declaration or statement begins
        std::string message;    // empty for a text the grammar does not accept
        // Whether the code carries nothing from one sample to the next (DspSampleCarry.h).
        bool carriesNothing = false;
    };

    CDspTranslator();
    CDspTranslator(const CDspTranslator&) = delete;
    CDspTranslator& operator=(const CDspTranslator&) = delete;

    // Never throws for any text.
    Result Translate(const char* first, const char* last);

    // --- Actions -----------------------------------------------------------------------
    void OnCompatibilityDirective(Iter first, Iter last);
    void SetDeclarationKeyword(Iter first, Iter last);
    void BeginDeclarationItem(Iter first, Iter last);
    void SetDeclarationSize(Iter first, Iter last);
    void SetDeclarationInitialiser(Iter first, Iter last);
    void EndDeclarationItem();
    void SetStageNumber(Iter first, Iter last);
    void BeginStage(Iter first, Iter last);
    void EndStage();
    void BeginHop(Iter first, Iter last);
    void EndHop();
    void SetLoopCount(Iter first, Iter last);
    void ClearLoopCount();
    void BeginLoop(Iter first, Iter last);
    void EndLoop();
    void CaptureAssignmentTarget(Iter first, Iter last);
    void AddTargetLane(Iter first, Iter last);
    void SetTargetSingleLane(Iter first, Iter last);
    void SetAssignOperator(Iter first, Iter last);
    void AssignStatement();
    void AssignArrayElement();
    void TranslateConditional();
    void BinaryOperator(int code);
    void Comparison(int predicate);
    void UnaryOperator(int code);
    void CallFunction(int function);
    void PushFloatLiteral(Iter first, Iter last);
    void PushDoubleLiteral(Iter first, Iter last);
    void CaptureOperandName(Iter first, Iter last);
    void AddReadMaskLane(Iter first, Iter last);
    void SetReadLane(Iter first, Iter last);
    void ReadScalarOperand();
    void PushArrayOperand(Iter first, Iter last);
    void EndArrayIndex();
    void ReadArrayElement();
    // In line: every operand is an attempted call as far as the grammar is concerned.
    int AttemptMark() const { return m_gen.OpsView().Depth(); }
    void AbandonAttempt(int mark) { m_gen.Ops().TruncateTo(mark); }

private:
    void ResetTranslation();
    bool ParseDspCode(const char* first, const char* last, const char*& stop);
    // The declarations block: every record of the variable table.
    void AppendDeclarations(std::string& text) const;
    int Offset(Iter position) const { return int(position - m_textStart); }

    CDspCodeGen m_gen;
    std::string m_prologue;
    std::string m_declarations; // kept for its room, like the code text
    DspVariable m_current;
    std::vector<std::string> m_hopLabels;
    std::vector<std::string> m_loopLabels;
    std::string m_loopCount;
    std::string_view m_operandName; // in the text being translated
    int m_operandType = -1;         // the operand's type where the name table gave it
    DspLaneSelection m_read;
    DspSampleCarry m_carry;
    std::string_view m_targetName; // in the text being translated
    bool m_compoundAssignment = false;
    int m_stageNumber = 2;
    const char* m_textStart = nullptr;
    DspGrammer<CDspTranslator> m_grammar;
};
