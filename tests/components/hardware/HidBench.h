/*
 * Runs HID components against simulated devices. SetUp defines the catalogue rows, empties the
 * fake and points the hidapi family at it; a test then makes components, links values and probes
 * to them and pushes input reports. MakeComponent enters each component in m_made, and TearDown
 * deletes those before it resets the fake and the library files.
 */
#pragma once
// HID components over the fake HID library: the catalogue rows they need, probes on
// their outputs and simulated devices.
#include "catalogue/types/ConnectorType.h"
#include "components/hardware/VendorLibrary.h"
#include "tests/components/hardware/FakeHidapi.h"
#include "tests/components/hardware/LinkedValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace hid_test {

constexpr int kHidType = 1065;
constexpr int kValueType = 941;
constexpr int kProbeType = 942;

// Tests done before the deadline, so a condition that already holds returns true without sleeping;
// otherwise it polls about every millisecond for up to five seconds. No event queue is drained
// here, so done must itself do any delivery it depends on.
inline bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HidBench : public ::testing::Test, public LinkedValues {
protected:
    HidBench() : LinkedValues(kValueType) {}

    void SetUp() override
    {
        using Ct = std::initializer_list<int>;
        m_bench.Catalogue().Define(kHidType, Ct{ctInt, ctTrigger, ctTrigger, ctString, ctTrigger, ctTrigger},
                                   Ct{ctBoolean, ctStringArray, ctStringArray, ctStringArray, ctString});
        // The output order must stay Int, String, Boolean, Float: the Link helpers of LinkedValues
        // address them as outputs 0 to 3.
        m_bench.Catalogue().Define(kValueType, {}, {ctInt, ctString, ctBoolean, ctFloat});
        m_bench.Catalogue().Define(kProbeType, {ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger}, {});
        fake_hid_reset();
        SetVendorLibraryFiles(VendorFamily::hidapi, {CORVANE_FAKE_HIDAPI});
    }
    void TearDown() override
    {
        // Components go first, so whatever their destructors call still meets the fake as the test
        // left it.
        for (CInst* component : m_made) {
            m_bench.Top()->GetContents().RemoveComponent(component);
            delete component;
        }
        fake_hid_reset();
        ResetVendorLibraryFiles(VendorFamily::hidapi);
    }

    template <class T>
    T* MakeComponent(int type)
    {
        auto* component = m_bench.Make<T>(type);
        m_made.insert(m_made.begin(), component); // destroyed before what it links to
        return component;
    }
    // A probe whose input k records the firings of output k of the component.
    CProbeInst* Probe(CInst* component, int outputs)
    {
        auto* probe = m_bench.Make<CProbeInst>(kProbeType);
        for (int k = 0; k < outputs; ++k)
            Link(component, k, probe, k);
        return probe;
    }
    static void Push(const char* path, std::vector<unsigned char> report)
    {
        fake_hid_push(path, report.data(), report.size());
    }

    std::vector<CInst*> m_made;
};

} // namespace hid_test
