#pragma once
// The catalogue rows of the alarm box component and the text-message component, for the
// benches of the HID tests.
#include "catalogue/types/ConnectorType.h"
#include "tests/support/TestTypeRecord.h"

#include <algorithm>
#include <vector>

namespace alarm_box_test {

constexpr int kBoxType = 604;
constexpr int kGsmType = 1005;
constexpr int kBoxOutputs = 26;

inline void DefineAlarmBoxTypes(TestCatalogue& catalogue)
{
    std::vector<TestConnectorEntry> inputs(17, {ctBoolean});
    inputs[0] = {ctTrigger};
    std::vector<TestConnectorEntry> outputs(kBoxOutputs, {ctInt});
    std::fill(outputs.begin(), outputs.begin() + 17, TestConnectorEntry{ctBoolean});
    catalogue.Define(kBoxType, inputs, outputs);
    catalogue.Define(kGsmType, {ctInt, ctString, ctString, ctTrigger, ctTrigger, ctTrigger},
                     {ctInt, ctInt, ctInt, ctInt, ctStringArray, ctStringArray});
}

} // namespace alarm_box_test
