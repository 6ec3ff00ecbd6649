#pragma once
// The colouring action set of the assembler grammar: every rule that recognises a token
// of interest emits a span over the characters it matched, and a statement of a section
// that the build does not assemble is coloured whole; the assembler's slots stay empty.
// The architecture is the build's (1 for 32-bit x86, 2 for x86-64) unless given, so that
// the other build's colouring can be seen too. One formatter colours one text at a time
// and owns its grammar, built with it.
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/AsmGrammer.h"
#include "codegen/asm/text/CAsmBase.h"
#include "toolbox/codeeditor/ColourSpanList.h"
#include "toolbox/codeeditor/SpanEmitter.h"

#include <string_view>

class CAsmFormatter : public CAsmBase<CAsmFormatter> {
public:
    explicit CAsmFormatter(int architecture = kAsmBuildTarget);
    CAsmFormatter(const CAsmFormatter&) = delete;
    CAsmFormatter& operator=(const CAsmFormatter&) = delete;

    void SetArchitecture(int architecture) { SetImageTarget(architecture); }
    int GetArchitecture() const { return GetImageTarget(); }

    // Colours `text` into `spans`: -1 when the grammar takes the whole text, else the
    // offset of the first item it does not take, after one "ASM Code Error near:" line
    // with the rest of the text to the debug log. Never throws for any text.
    int Colour(std::string_view text, ColourSpanList& spans);
    int GetStopOffset() const { return m_stopOffset; }

    // Stop offset -1, section mask 3, compatibility off, the name tables holding the
    // wave-table constants alone.
    void ResetAsmFormatter()
    {
        m_stopOffset = -1;
        ResetParseState();
    }

    // The grammar's conditions under the names the colouring knows them by.
    bool SectionIsActive() const { return IsTargetSection(); }
    bool WantsX64Forms() const { return Is64BitCode(); }
    bool InAsmCompatibilityMode() const { return IsCompatibilityMode(); }

    void MarkAsmKeyword(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 255, 0, 255); }
    void MarkAsmRegister(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 0, 0, 255); }
    void MarkAsmFpuRegister(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 0, 150, 150); }
    void MarkAsmNumber(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 128, 128, 0); }
    void MarkAsmVariable(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 0, 128, 0); }
    void MarkAsmUnknownName(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 128, 0, 0); }
    void MarkAsmDirective(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 128, 128, 128); }
    void MarkAsmInactive(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 180, 180, 140); }

    // --- The grammar's slots, bound to the colours -----------------------------------
    void OnCompatibilityDirective(Iter first, Iter last)
    {
        CAsmBase::OnCompatibilityDirective(first, last);
        MarkAsmDirective(first, last);
    }
    void OnTargetDirective(Iter first, Iter last, int mask)
    {
        CAsmBase::OnTargetDirective(first, last, mask);
        MarkAsmDirective(first, last);
    }
    void OnInactiveStatement(Iter first, Iter last) { MarkAsmInactive(first, last); }
    void OnStage(Iter first, Iter last) { MarkAsmDirective(first, last); }
    void OnLabelDefinition(Iter first, Iter last) { MarkAsmDirective(first, last); }
    void OnLabelReference(Iter first, Iter last) { MarkAsmDirective(first, last); }
    void OnMnemonic(Iter first, Iter last) { MarkAsmKeyword(first, last); }
    void OnFirstRegister(Iter first, Iter last) { MarkAsmRegister(first, last); }
    void OnSecondRegister(Iter first, Iter last) { MarkAsmRegister(first, last); }
    void OnBaseRegister(Iter first, Iter last) { MarkAsmRegister(first, last); }
    void OnIndexRegister(Iter first, Iter last) { MarkAsmRegister(first, last); }
    void OnFpuRegister(Iter first, Iter last) { MarkAsmFpuRegister(first, last); }
    void OnImmediate(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnImmediateConstant(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnScale(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnDisplacement(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnByteDisplacement(Iter first, Iter last) { MarkAsmUnknownName(first, last); }
    void OnTableName(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnKnownVariable(Iter first, Iter last) { MarkAsmVariable(first, last); }
    void OnUnknownName(Iter first, Iter last) { MarkAsmUnknownName(first, last); }
    void OnConnectorKind(Iter first, Iter last) { MarkAsmKeyword(first, last); }
    void OnTypeKeyword(Iter first, Iter last) { MarkAsmKeyword(first, last); }
    void OnDeclaredName(Iter first, Iter last) { MarkAsmVariable(first, last); }
    void OnConstantName(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnArraySize(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnInitialValue(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnInitialLane0(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnInitialLane1(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnInitialLane2(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnInitialLane3(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnRandKeyword(Iter first, Iter last) { MarkAsmKeyword(first, last); }
    void OnRandomMin(Iter first, Iter last) { MarkAsmNumber(first, last); }
    void OnRandomMax(Iter first, Iter last) { MarkAsmNumber(first, last); }

private:
    SpanEmitter m_emit;
    int m_stopOffset = -1;
    AsmGrammer<CAsmFormatter> m_grammar;
};
