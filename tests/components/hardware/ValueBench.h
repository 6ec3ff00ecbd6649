#pragma once
// The engine bench of the hardware tests: value components linked to a component's
// inputs (an Int, a String, a Boolean and a Float output each), fresh triggers of its inputs, and
// probes that record which of a component's outputs fired.
#include "catalogue/types/ConnectorType.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <vector>

namespace hardware_test {

constexpr int kValueType = 941;
constexpr int kTriggerProbeType = 944;
constexpr int kTriggerProbeInputs = 20;

class ValueBench : public ::testing::Test {
protected:
    ValueBench()
    {
        m_bench.Catalogue().Define(kValueType, {}, {ctInt, ctString, ctBoolean, ctFloat});
        std::vector<TestConnectorEntry> probeInputs;
        for (int k = 0; k < kTriggerProbeInputs; ++k)
            probeInputs.push_back({ctTrigger});
        m_bench.Catalogue().Define(kTriggerProbeType, probeInputs, {});
    }

    // Connector rows of these types (unnamed, at offset 0).
    static std::vector<TestConnectorEntry> ConnectorRows(const std::vector<int>& types)
    {
        std::vector<TestConnectorEntry> entries;
        for (int type : types)
            entries.push_back({type});
        return entries;
    }
    // A component the bench destroys in DestroyOwned, before what it links to.
    template <class T>
    T* MakeOwned(int type)
    {
        auto* component = m_bench.Make<T>(type);
        m_owned.insert(m_owned.begin(), component);
        return component;
    }
    void DestroyOwned()
    {
        for (CInst* component : m_owned) {
            m_bench.Top()->GetContents().RemoveComponent(component);
            delete component;
        }
        m_owned.clear();
    }

    // A value component whose output (0 Int, 1 String, 2 Boolean, 3 Float) feeds the input.
    CValueInst* Value(CInst* to, int input, int output)
    {
        auto* value = m_bench.Make<CValueInst>(kValueType);
        Link(value, output, to, input);
        return value;
    }
    CValueInst* LinkInt(CInst* to, int input, int v)
    {
        CValueInst* value = Value(to, input, 0);
        value->intValue = v;
        return value;
    }
    CValueInst* LinkString(CInst* to, int input, const char* v)
    {
        CValueInst* value = Value(to, input, 1);
        value->stringValue = v;
        return value;
    }
    CValueInst* LinkBool(CInst* to, int input, bool v)
    {
        CValueInst* value = Value(to, input, 2);
        value->boolValue = v;
        return value;
    }
    CValueInst* LinkFloat(CInst* to, int input, float v)
    {
        CValueInst* value = Value(to, input, 3);
        value->floatValue = v;
        return value;
    }
    static void TriggerInput(CInst* component, int input)
    {
        component->L2R_TriggerId(component->NextTriggerId(), int16_t(input));
    }

    // A probe whose input k records the firings of output k of the component.
    CProbeInst* Probe(CInst* component, int outputs)
    {
        auto* probe = m_bench.Make<CProbeInst>(kTriggerProbeType);
        for (int k = 0; k < outputs; ++k)
            Link(component, k, probe, k);
        return probe;
    }
    // The inputs of the probe that fired, in order; the record starts again.
    static std::vector<int> Fired(CProbeInst* probe)
    {
        std::vector<int> fired;
        for (const ProbeTrigger& trigger : probe->triggers)
            fired.push_back(trigger.input);
        probe->triggers.clear();
        return fired;
    }

    EngineBench m_bench;
    std::vector<CInst*> m_owned;
};

} // namespace hardware_test
