/*
 * Builds the parser nodes of a grammar and handles what those nodes capture. A request enters
 * through L2R_GetRule, which reads the component's inputs, asks the linked components for their
 * rules and then lets the subclass's Build assemble a node from the answers. The rule object
 * returned stays the same while its content is replaced on a new call id. During a parse, the
 * capturing rules receive the matched range, store its trimmed content and then trigger an output.
 */
#include "components/logic/CInstRules.h"

#include "components/shared/rules/RuleNodes.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/Crt.h"

#include <string>

namespace {

using rules::RuleRef;

// How deep the rebuild walk of this thread is nested. The walk runs under the engine lock,
// but a thread of its own keeps one walk from miscounting another's.
int& RebuildNesting()
{
    thread_local int nesting = 0;
    return nesting;
}

// The matched text trimmed of white space at both ends.
std::string Trimmed(rules::Iterator first, rules::Iterator last)
{
    // Text that is all white space ends with first equal to last, so the second loop stops at once
    // and last[-1] never reads before the start; the result is an empty string.
    while (first != last && rules::IsSpace(*first))
        ++first;
    while (last != first && rules::IsSpace(last[-1]))
        --last;
    return std::string(first, last);
}

void Fire(CInst& component, int output)
{
    if (CConnectorOut* out = component.GetOutput(output))
        out->L2R_TriggerId(component.NextTriggerId());
}

// An element (a character class, a literal, a number) followed by the continuation.
template <class Element>
void BuildElement(rules::StoredRule& rule, const Element& element, RuleObject* next)
{
    // The link is made to the continuation's object, not to its current node, so a continuation
    // whose own Build has not run yet, as in a cycle, can still be linked.
    if (next)
        rule = element >> RuleRef(*next);
    else
        rule = element;
}

} // namespace

CInstRuleBase::CInstRuleBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_rule(std::make_shared<RuleObject>()),
      m_empty(std::make_shared<RuleObject>())
{
}

RuleObject* CInstRuleBase::L2R_GetRule(CallId id, int16_t)
{
    // A second request with the same id gets the object as it is, even while this component's own
    // walk is still under way. That ends the recursion when links form a cycle.
    if (int32_t(id) == m_lastCallId)
        return m_rule.get();
    int& nesting = RebuildNesting();
    // Checked before the id is stored, so a component refused here is not marked as built and can
    // still rebuild if the same id reaches it along a shorter path.
    if (nesting >= kMaxRebuildNesting)
        return m_empty.get();
    EngineLockScope lock; // a parse on another thread never runs over a node being replaced
    // Must be set before a sub-rule is requested; otherwise a cycle would come back here and start
    // another rebuild, down to the nesting limit.
    m_lastCallId = int32_t(id);
    ++m_rebuilds;
    ++nesting;
    ReadInputs(id);
    RuleObject* first = nullptr;
    RuleObject* second = nullptr;
    if (CConnectorOut* out = GetOutput(0))
        first = out->L2R_GetRule(id);
    if (RuleOutputCount() > 1)
        if (CConnectorOut* out = GetOutput(1))
            second = out->L2R_GetRule(id);
    --nesting;
    Build(first, second);
    return m_rule.get();
}

CString CInstRuleBase::ReadTextInput(CallId id)
{
    CConnectorIn* in = GetInput(1);
    return in ? in->R2L_GetString(id) : CString();
}

// ---- Elements ----------------------------------------------------------------------------

void CInstRuleAlnum::Build(RuleObject* first, RuleObject*)
{
    BuildElement(Rule(), rules::AlnumChar(), first);
}

void CInstRuleAlpha::Build(RuleObject* first, RuleObject*)
{
    BuildElement(Rule(), rules::AlphaChar(), first);
}

void CInstRuleString::ReadInputs(CallId id)
{
    m_text = ReadTextInput(id);
}

void CInstRuleString::Build(RuleObject* first, RuleObject*)
{
    // The length is passed explicitly, so a zero byte inside the text does not cut the literal
    // short.
    BuildElement(Rule(), rules::Literal(std::string(m_text.GetString(), size_t(m_text.GetLength()))), first);
}

void CInstRuleRange::ReadInputs(CallId id)
{
    m_text = ReadTextInput(id);
}

void CInstRuleRange::Build(RuleObject* first, RuleObject*)
{
    // The reset also drops the node of an earlier rebuild, when the text was long enough.
    if (m_text.GetLength() < 2) {
        Rule() = rules::StoredRule();
        return;
    }
    const char* text = m_text.GetString();
    // For the text "az" the bounds are 'a' and 'z'. Bytes above 127 become negative through the
    // cast: 0xE9 is passed as -23.
    BuildElement(Rule(), rules::RangeChar(static_cast<signed char>(text[0]), static_cast<signed char>(text[1])),
                 first);
}

// ---- Captures ----------------------------------------------------------------------------

template <class Traits>
void CInstRuleNumber<Traits>::Build(RuleObject* first, RuleObject*)
{
    using Parser = typename Traits::Parser;
    BuildElement(Rule(), rules::Capture<Parser>(Parser(), Object()), first);
}

template <class Traits>
void CInstRuleNumber<Traits>::Captured(rules::Iterator first, rules::Iterator last)
{
    // Stored before the trigger, so a receiver that pulls the number in answer to it gets the new
    // one. In the integer rule a match of " 42 " is trimmed to "42" and kept as 42.
    m_value.store(Traits::Convert(Trimmed(first, last).c_str()));
    Fire(*this, 1);
}

IntRuleTraits::Value IntRuleTraits::Convert(const char* text)
{
    return crt::atol(text);
}

RealRuleTraits::Value RealRuleTraits::Convert(const char* text)
{
    return float(crt::atof(text));
}

// The template's member bodies are in this file and the header declares both instantiations
// extern, so other files link against these two.
template class CInstRuleNumber<IntRuleTraits>;
template class CInstRuleNumber<RealRuleTraits>;

CInstRuleAction::CInstRuleAction(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstRuleBase(typeId, synth, parent, x, y)
{
    SetCaptureTarget(this);
}

CString CInstRuleAction::R2L_GetString(CallId, int16_t)
{
    EngineLockScope lock;
    return m_text;
}

void CInstRuleAction::Build(RuleObject* first, RuleObject* second)
{
    // The subject is parsed first although it arrives as the second argument. Only its match is
    // captured, not the continuation's.
    if (second && first)
        Rule() = rules::Capture<RuleRef>(RuleRef(*second), Object()) >> RuleRef(*first);
    else if (second)
        Rule() = rules::Capture<RuleRef>(RuleRef(*second), Object());
    else if (first)
        Rule() = first->rule;
    else
        Rule() = rules::StoredRule();
}

void CInstRuleAction::Captured(rules::Iterator first, rules::Iterator last)
{
    {
        // The block releases this lock before Fire, so it is not held here while the trigger runs
        // through the receivers. R2L_GetString takes the same lock and so cannot copy the text
        // while it is being replaced.
        EngineLockScope lock;
        const std::string text = Trimmed(first, last);
        m_text = CString(text.c_str(), int(text.size()));
    }
    Fire(*this, 2);
}

// ---- Combinations ------------------------------------------------------------------------

void CInstRuleSequence::Build(RuleObject* first, RuleObject* second)
{
    if (first && second)
        Rule() = RuleRef(*first) >> RuleRef(*second);
    else if (first || second)
        Rule() = (first ? first : second)->rule;
    else
        Rule() = rules::StoredRule();
}

void CInstRuleOr::Build(RuleObject* first, RuleObject* second)
{
    if (first && second)
        Rule() = RuleRef(*first) | RuleRef(*second);
    else if (first || second)
        Rule() = (first ? first : second)->rule;
    else
        Rule() = rules::StoredRule();
}

void CInstRuleOptional::Build(RuleObject* first, RuleObject*)
{
    // Without a subject the node is reset, not left alone, so a link removed since the last
    // rebuild leaves no reference to the former sub-rule.
    if (first)
        Rule() = !RuleRef(*first);
    else
        Rule() = rules::StoredRule();
}

void CInstRulePlus::Build(RuleObject* first, RuleObject*)
{
    // Plus and Star build the same Repeat node and differ only in this flag.
    if (first)
        Rule() = rules::Repeat<true>(RuleRef(*first));
    else
        Rule() = rules::StoredRule();
}

void CInstRuleStar::Build(RuleObject* first, RuleObject*)
{
    if (first)
        Rule() = rules::Repeat<false>(RuleRef(*first));
    else
        Rule() = rules::StoredRule();
}
