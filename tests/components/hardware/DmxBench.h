/*
 * Sets up a DMX component on a fake adapter library and takes it down again for each test. SetUp
 * defines the types and points the ftdi family at the fake before MakeDmx creates a component;
 * Send then feeds it text and a trigger, and WaitFor polls until the other thread's effect is
 * seen.
 */
#pragma once
// The DMX component and sender over the fake libftdi1: the catalogue row, a probe on the
// status output, and waits for what the sender thread writes.
#include "components/hardware/DriverProbes.h"
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/dmx/CInstDMX.h"
#include "tests/components/hardware/FakeFtdi.h"
#include "tests/components/hardware/ValueBench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace dmx_test {

constexpr int kDmxType = 1064;
constexpr int kProbeType = 942;

inline bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The condition is tested before the time, so it gets at least one try even with a limit
        // of zero.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class DmxBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        m_bench.Catalogue().Define(kDmxType, {ctInt, ctTrigger, ctTrigger, ctString, ctTrigger}, {ctString});
        m_bench.Catalogue().Define(kProbeType, {ctTrigger}, {});
        fake_ftdi_reset();
        SetVendorLibraryFiles(VendorFamily::ftdi, {CORVANE_FAKE_FTDI});
        ResetDriverProbeWarnings();
    }
    void TearDown() override
    {
        // Components go before the fake is reset and the library files are restored, the last one
        // made first.
        for (CInst* component : m_made) {
            m_bench.Top()->GetContents().RemoveComponent(component);
            delete component;
        }
        fake_ftdi_reset();
        ResetVendorLibraryFiles(VendorFamily::ftdi);
    }
    CInstDMX* MakeDmx(int adapters, int number = 0)
    {
        // The adapter count is in place before the component exists.
        fake_ftdi_set_adapters(adapters);
        auto* dmx = m_bench.Make<CInstDMX>(kDmxType);
        m_made.insert(m_made.begin(), dmx);
        // These point to the inputs of the component made last, so Send belongs with that one.
        m_number = LinkInt(dmx, 0, number);
        m_text = LinkString(dmx, 3, "");
        return dmx;
    }
    CProbeInst* Probe(CInst* dmx)
    {
        auto* probe = m_bench.Make<CProbeInst>(kProbeType);
        Link(dmx, 0, probe, 0);
        return probe;
    }
    void Send(CInstDMX* dmx, const char* text)
    {
        // The text must be set before the trigger that sends it.
        m_text->stringValue = text;
        TriggerInput(dmx, 4);
    }
    static CString Status(CInstDMX* dmx) { return dmx->R2L_GetString(0, 0); }

    std::vector<CInst*> m_made;
    CValueInst* m_number = nullptr;
    CValueInst* m_text = nullptr;
};

} // namespace dmx_test
