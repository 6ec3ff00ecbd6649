#pragma once
// The engine bench of the hardware component tests with the helpers they share: values
// linked to a component's inputs, triggers of its inputs and the firings a probe saw.
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <vector>

class LinkedValues {
public:
    // valueType: a catalogue type whose outputs are Int, String, Boolean and Float.
    explicit LinkedValues(int valueType) : m_valueType(valueType) {}

    CValueInst* Value(CInst* to, int input, int output)
    {
        auto* value = m_bench.Make<CValueInst>(m_valueType);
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
    // The inputs of the probe that fired, in order; the probe forgets them.
    static std::vector<int> Fired(CProbeInst* probe)
    {
        std::vector<int> fired;
        for (const ProbeTrigger& trigger : probe->triggers)
            fired.push_back(trigger.input);
        probe->triggers.clear();
        return fired;
    }

protected:
    EngineBench m_bench;

private:
    int m_valueType;
};
