#pragma once
// HID components over the fake HID library: the catalogue rows they need, probes on
// their outputs and simulated devices.
#include "catalogue/types/ConnectorType.h"
#include "components/hardware/VendorLibrary.h"
#include "tests/components/hardware/FakeHidapi.h"
#include "tests/components/hardware/ValueBench.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace hid_test {

constexpr int kHidType = 1065;
using hardware_test::kValueType;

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

class HidBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        using Ct = std::initializer_list<int>;
        m_bench.Catalogue().Define(kHidType, Ct{ctInt, ctTrigger, ctTrigger, ctString, ctTrigger, ctTrigger},
                                   Ct{ctBoolean, ctStringArray, ctStringArray, ctStringArray, ctString});
        fake_hid_reset();
        SetVendorLibraryFiles(VendorFamily::hidapi, {CORVANE_FAKE_HIDAPI});
    }
    void TearDown() override
    {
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
    static void Push(const char* path, std::vector<unsigned char> report)
    {
        fake_hid_push(path, report.data(), report.size());
    }

    std::vector<CInst*> m_made;
};

} // namespace hid_test
