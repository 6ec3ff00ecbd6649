#pragma once
// The engine bench of the hardware tests: value components linked to a component's
// inputs (an Int, a String and a Boolean output each) and fresh triggers of its inputs.
#include "catalogue/types/ConnectorType.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace hardware_test {

constexpr int kValueType = 941;

class ValueBench : public ::testing::Test {
protected:
    ValueBench() { m_bench.Catalogue().Define(kValueType, {}, {ctInt, ctString, ctBoolean}); }

    // A value component whose output (0 Int, 1 String, 2 Boolean) feeds the input.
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
    static void TriggerInput(CInst* component, int input)
    {
        component->L2R_TriggerId(component->NextTriggerId(), int16_t(input));
    }

    EngineBench m_bench;
};

} // namespace hardware_test
