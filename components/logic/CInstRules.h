#pragma once
// The twelve grammar rule components. Each builds one parser node when a parse driver asks
// for its rule (L2R_GetRule, once per call id) and hands out its rule object by address;
// links between their Rule connectors tie the nodes into a grammar, recursive where the
// links close a cycle. The integer, real and action rules capture what they matched and
// fire their value output while the parse runs.
#include "components/shared/rules/RuleObject.h"
#include "engine/protocol/CInst.h"

#include <atomic>
#include <memory>

class CInstRuleBase : public CInst {
public:
    // Past rules::kMaxRebuildNesting a request answers an empty rule, so a walk down a very
    // long chain cannot exhaust the stack of the thread that asks.
    static constexpr int kMaxRebuildNesting = rules::kMaxRebuildNesting;

    CInstRuleBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    RuleObject* L2R_GetRule(CallId id, int16_t input) override;

    // How many rebuilds this component made (each request with a new call id).
    int GetRebuildCount() const { return m_rebuilds; }

protected:
    // The node from the sub-rules answered for output 0 and, where the class has one, output
    // 1 (none where unlinked).
    virtual void Build(RuleObject* first, RuleObject* second) = 0;
    // Reads what the node needs from the other inputs.
    virtual void ReadInputs(CallId) {}
    virtual int RuleOutputCount() const { return 1; }
    rules::StoredRule& Rule() { return m_rule->rule; }
    // Input 1's text, pulled with the call id.
    CString ReadTextInput(CallId id);
    const RuleObject& Object() const { return *m_rule; }
    void SetCaptureTarget(rules::ICaptureTarget* target) { m_rule->captureTarget = target; }

private:
    std::shared_ptr<RuleObject> m_rule;
    std::shared_ptr<RuleObject> m_empty;
    int32_t m_lastCallId = -1;
    int m_rebuilds = 0;
};

// Alnum, Alpha, String, Range: one element, then the continuation.
class CInstRuleAlnum : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
};

class CInstRuleAlpha : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
};

// The literal is input 1's text as it was at the last rebuild.
class CInstRuleString : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
    void ReadInputs(CallId id) override;

private:
    CString m_text;
};

// The first two characters of input 1 are the bounds; fewer give an empty rule.
class CInstRuleRange : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
    void ReadInputs(CallId id) override;

private:
    CString m_text;
};

// A number rule: the number parser of Traits, then the continuation; the number it matched
// is converted as in the C locale, kept, and announced on output 1.
template <class Traits>
class CInstRuleNumber : public CInstRuleBase, private rules::ICaptureTarget {
public:
    CInstRuleNumber(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstRuleBase(typeId, synth, parent, x, y)
    {
        SetCaptureTarget(this);
    }

protected:
    typename Traits::Value Captured() const { return m_value.load(); }
    void Build(RuleObject* first, RuleObject* second) override;

private:
    void Captured(rules::Iterator first, rules::Iterator last) override;
    std::atomic<typename Traits::Value> m_value{};
};

struct IntRuleTraits {
    using Value = int32_t;
    using Parser = rules::sp::int_parser<int32_t>;
    static Value Convert(const char* text);
};

struct RealRuleTraits {
    using Value = float;
    using Parser = rules::sp::real_parser<double>;
    static Value Convert(const char* text);
};

extern template class CInstRuleNumber<IntRuleTraits>;
extern template class CInstRuleNumber<RealRuleTraits>;

// A signed 32-bit decimal number.
class CInstRuleInt : public CInstRuleNumber<IntRuleTraits> {
public:
    using CInstRuleNumber::CInstRuleNumber;
    int R2L_GetInt(CallId, int16_t) override { return Captured(); }
};

// A real number, kept as a float.
class CInstRuleReal : public CInstRuleNumber<RealRuleTraits> {
public:
    using CInstRuleNumber::CInstRuleNumber;
    float R2L_GetFloat(CallId, int16_t) override { return Captured(); }
};

// The subject (output 1) captured as text into output 2, then the continuation (output 0).
class CInstRuleAction : public CInstRuleBase, private rules::ICaptureTarget {
public:
    CInstRuleAction(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString R2L_GetString(CallId id, int16_t output) override;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
    int RuleOutputCount() const override { return 2; }

private:
    void Captured(rules::Iterator first, rules::Iterator last) override;
    CString m_text; // written and read under the engine lock
};

// Sequence (first >> second) and Or (first | second); with one operand linked, a copy of
// that operand's node as it stands; with none, an empty rule.
class CInstRuleSequence : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
    int RuleOutputCount() const override { return 2; }
};

class CInstRuleOr : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
    int RuleOutputCount() const override { return 2; }
};

// Optional, Plus and Star of the subject; an empty rule without one.
class CInstRuleOptional : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
};

class CInstRulePlus : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
};

class CInstRuleStar : public CInstRuleBase {
public:
    using CInstRuleBase::CInstRuleBase;

protected:
    void Build(RuleObject* first, RuleObject* second) override;
};
