/*
 * Builds a grammar out of rule components, runs it over a text and collects what the captures
 * fired. A test makes rules with Rule or TextRule, links them, hangs recorders on their value
 * outputs with Records, names the top rule with Root and then calls Parse. Parse sets the text,
 * triggers the driver and pulls its boolean output. The recorders share the one captures vector,
 * so its order is the firing order across all of them; Parse does not empty it, so a second parse
 * appends to the first one's entries.
 */
#pragma once
// A small engine with the rule components, the parse driver, text sources and recorders
// that note what each capture fired, in order.
#include "catalogue/types/ConnectorType.h"
#include "components/data/strings/CInstCustomParser.h"
#include "components/logic/CInstRules.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <charconv>
#include <string>
#include <vector>

// Pulls the value at its input on every trigger and appends it, as text, to a shared log.
class CCaptureRecorder : public CInst {
public:
    using CInst::CInst;
    // The pull uses the trigger's own call id. The kind chooses which typed pull is made, so it
    // has to match the linked output; whatever is neither ctInt nor ctFloat is read as a string.
    void L2R_TriggerId(CallId id, int16_t input) override
    {
        CConnectorIn* in = GetInput(input);
        if (!in || !log)
            return;
        if (kind == ctInt)
            log->push_back(std::to_string(in->R2L_GetInt(id)));
        else if (kind == ctFloat)
            log->push_back(FloatText(in->R2L_GetFloat(id)));
        else
            log->push_back(std::string(in->R2L_GetString(id).GetString()));
    }
    // to_chars writes the shortest text that reads back as the same float, so 0.1f is logged as
    // "0.1" and a test can compare plain literals. It adds no terminating zero, hence the end
    // taken from result.ptr.
    static std::string FloatText(float value)
    {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }
    int kind = ctInt;
    std::vector<std::string>* log = nullptr;
};

class GrammarBench {
public:
    static constexpr int kParser = 243, kReal = 244, kInt = 245, kOr = 246, kString = 247, kStar = 248,
                         kAction = 250, kAlnum = 251, kSequence = 252, kAlpha = 254, kPlus = 255,
                         kOptional = 264, kRange = 265;
    static constexpr int kTextSource = 9400, kIntRecorder = 9401, kFloatRecorder = 9402,
                         kStringRecorder = 9403, kTriggerProbe = 9404;

    GrammarBench()
    {
        // Each row lists the input types, then the output types. Of the driver's four outputs, 0
        // carries the link to the root rule and 1 the boolean that Parse answers.
        auto& catalogue = m_bench.Catalogue();
        catalogue.Define(kParser, {ctString}, {ctRule, ctBoolean, ctTrigger, ctTrigger});
        catalogue.Define(kReal, {ctRule}, {ctRule, ctFloat});
        catalogue.Define(kInt, {ctRule}, {ctRule, ctInt});
        catalogue.Define(kAction, {ctRule}, {ctRule, ctRule, ctString});
        for (int id : {kOr, kSequence})
            catalogue.Define(id, {ctRule}, {ctRule, ctRule});
        for (int id : {kString, kRange})
            catalogue.Define(id, {ctRule, ctString}, {ctRule});
        for (int id : {kStar, kAlnum, kAlpha, kPlus, kOptional})
            catalogue.Define(id, {ctRule}, {ctRule});
        catalogue.Define(kTextSource, {}, {ctString});
        catalogue.Define(kIntRecorder, {ctInt}, {});
        catalogue.Define(kFloatRecorder, {ctFloat}, {});
        catalogue.Define(kStringRecorder, {ctString}, {});
        catalogue.Define(kTriggerProbe, {ctTemplate}, {});
        m_parser = m_bench.Make<CInstCustomParser>(kParser);
        m_text = m_bench.Make<CValueInst>(kTextSource);
        Link(m_text, 0, m_parser, 0);
    }

    ModuleBench& Bench() { return m_bench; }
    CInstCustomParser* Parser() { return m_parser; }

    template <class T> T* Rule(int typeId, CInstCustom* module = nullptr) { return m_bench.Make<T>(typeId, module); }
    // A String or Range rule with its text.
    template <class T> T* TextRule(int typeId, const char* text)
    {
        // Input 0 of such a rule is its place in the grammar, so the text goes to input 1, from a
        // source made for this rule alone.
        T* rule = m_bench.Make<T>(typeId);
        auto* source = m_bench.Make<CValueInst>(kTextSource);
        source->stringValue = text;
        Link(source, 0, rule, 1);
        return rule;
    }
    void Records(CInst* rule, int output, int kind)
    {
        // The recorder type has to fit the output linked to it: output 1 of a kInt rule needs
        // ctInt, output 2 of a kAction rule ctString.
        const int id = kind == ctInt ? kIntRecorder : kind == ctFloat ? kFloatRecorder : kStringRecorder;
        auto* recorder = m_bench.Make<CCaptureRecorder>(id);
        recorder->kind = kind;
        recorder->log = &captures;
        Link(rule, output, recorder, 0);
    }
    // The driver's root is the rule; refetched as after an edit.
    void Root(CInst* rule)
    {
        // Rule links run from parent to child: the driver's output feeds the rule's input. Refresh
        // comes after the link so that the driver sees it.
        Link(m_parser, 0, rule, 0);
        m_parser->Refresh();
    }
    bool Parse(const char* text)
    {
        m_text->stringValue = text;
        m_parser->L2R_TriggerId(m_parser->NextTriggerId(), 0);
        return m_parser->R2L_GetBoolean(m_parser->NextTriggerId(), 1);
    }

    // Declared before m_bench and so destroyed after it: the recorders' log pointers stay valid
    // for as long as the bench lives.
    std::vector<std::string> captures;

private:
    ModuleBench m_bench;
    CInstCustomParser* m_parser = nullptr;
    CValueInst* m_text = nullptr;
};
