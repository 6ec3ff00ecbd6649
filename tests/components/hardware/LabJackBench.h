/*
 * Runs the U3 components over the fake UD library in two variants, which differ in their line
 * count and in four extra Float outputs. LabJackInputs and LabJackOutputs list the connector
 * types, Entries turns them into catalogue rows, and SetUp defines those before a test makes
 * anything. Make enters components in m_made, which TearDown empties of live objects before it
 * resets the fake.
 */
#pragma once
// The U3 components and device over the fake UD library: the catalogue rows of both
// models, values linked to their inputs and a probe on every output.
#include "components/hardware/DriverProbes.h"
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/labjack/CInstLabJack.h"
#include "tests/components/hardware/FakeLabJack.h"
#include "tests/components/hardware/ValueBench.h"

#include <gtest/gtest.h>

#include <vector>

namespace labjack_test {

constexpr int kHvType = 1013;
constexpr int kLvType = 1014;
constexpr int kProbeType = 942;
// Both variants come to the same total: 2 + 4 + 16 with hv, 2 + 20 without. The probe row has one
// trigger input for each.
constexpr int kOutputs = 22;

// The last field grows by two per row: 2 for the first, 4 for the second, 44 for the
// twenty-second.
inline std::vector<TestConnectorEntry> Entries(std::vector<int> types)
{
    std::vector<TestConnectorEntry> entries;
    for (size_t row = 0; row < types.size(); ++row)
        entries.push_back({types[row], CString(), 0, float(2 * (row + 1))});
    return entries;
}

// Eleven fixed inputs come first, so line n is input 11 + n: 16 lines end at input 26, 20 lines at
// input 30.
inline std::vector<int> LabJackInputs(int lines)
{
    std::vector<int> types{ctTrigger, ctString, ctString, ctTrigger, ctInt, ctString,
                           ctInt,     ctTrigger, ctInt,   ctFloat,   ctFloat};
    types.insert(types.end(), size_t(lines), ctGreyBoolean);
    return types;
}

// The Boolean lines begin at output 6 with hv and at output 2 without.
inline std::vector<int> LabJackOutputs(bool hv)
{
    std::vector<int> types{ctBoolean, ctFloat};
    if (hv)
        types.insert(types.end(), 4, ctFloat);
    types.insert(types.end(), hv ? 16 : 20, ctBoolean);
    return types;
}

class LabJackBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        m_bench.Catalogue().Define(kHvType, Entries(LabJackInputs(16)), Entries(LabJackOutputs(true)));
        m_bench.Catalogue().Define(kLvType, Entries(LabJackInputs(20)), Entries(LabJackOutputs(false)));
        m_bench.Catalogue().Define(kProbeType, Entries(std::vector<int>(kOutputs, ctTrigger)), {});
        fake_lj_reset();
        SetVendorLibraryFiles(VendorFamily::labJack, {CORVANE_FAKE_LABJACK});
        ResetDriverProbeWarnings();
    }
    void TearDown() override
    {
        for (CInst* component : m_made) {
            m_bench.Top()->GetContents().RemoveComponent(component);
            delete component;
        }
        fake_lj_reset();
        ResetVendorLibraryFiles(VendorFamily::labJack);
    }

    template <class T>
    T* Make(int type)
    {
        auto* component = m_bench.Make<T>(type);
        m_made.insert(m_made.begin(), component); // destroyed before what it links to
        return component;
    }
    CProbeInst* Probe(CInst* component)
    {
        auto* probe = m_bench.Make<CProbeInst>(kProbeType);
        for (int k = 0; k < component->GetOutputCount(); ++k)
            Link(component, k, probe, k);
        return probe;
    }
    std::vector<CInst*> m_made;
};

} // namespace labjack_test
