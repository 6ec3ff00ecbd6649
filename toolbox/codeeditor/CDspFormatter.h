#pragma once
// The colouring action set of the DSP code grammar: every rule that recognises a token of
// interest emits a span over the characters it matched; the translator's slots stay
// empty. One formatter colours one text at a time and owns its grammar, built with it.
#include "codegen/dsp/CDspBase.h"
#include "codegen/dsp/DspGrammer.h"
#include "toolbox/codeeditor/ColourSpanList.h"
#include "toolbox/codeeditor/SpanEmitter.h"

#include <string_view>

class CDspFormatter : public CDspBase<CDspFormatter> {
public:
    CDspFormatter();
    CDspFormatter(const CDspFormatter&) = delete;
    CDspFormatter& operator=(const CDspFormatter&) = delete;

    // Colours `text` into `spans`: -1 when the grammar takes the whole text, else the
    // offset of the first directive, declaration or statement it does not take. Never
    // throws for any text.
    int Colour(std::string_view text, ColourSpanList& spans);
    // -1, or where the last text stopped.
    int GetStopOffset() const { return m_stopOffset; }

    // The conditions and actions the colouring adds to the grammar's own.
    bool NotInCompatibilityMode() const { return WaveNamesReserved(); }
    void MarkDirective(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 128, 128, 128); }
    void MarkName(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 0, 0, 255); }
    void MarkKeyword(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 0, 128, 0); }
    void MarkNumber(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 128, 128, 0); }
    void MarkOperator(Iter first, Iter last) const { m_emit.EmitSpan(first, last, 255, 0, 255); }

    // --- The grammar's slots, bound to the colours -----------------------------------
    void OnCompatibilityDirective(Iter first, Iter last)
    {
        CDspBase::OnCompatibilityDirective(first, last);
        MarkDirective(first, last);
    }
    void OnOperatorToken(Iter first, Iter last) { MarkOperator(first, last); }
    void OnConnectorKeyword(Iter first, Iter last) { MarkOperator(first, last); }
    void OnTypeKeyword(Iter first, Iter last) { MarkKeyword(first, last); }
    void OnDeclaredName(Iter first, Iter last) { MarkName(first, last); }
    void OnNameUse(Iter first, Iter last) { MarkName(first, last); }
    void OnFunctionName(Iter first, Iter last) { MarkKeyword(first, last); }
    void OnRandKeyword(Iter first, Iter last) { MarkKeyword(first, last); }
    void OnBlockKeyword(Iter first, Iter last) { MarkKeyword(first, last); }
    void OnInitialValue(Iter first, Iter last) { MarkNumber(first, last); }
    void OnNumber(Iter first, Iter last) { MarkNumber(first, last); }

private:
    SpanEmitter m_emit;
    int m_stopOffset = -1;
    DspGrammer<CDspFormatter> m_grammar;
};
