/*
 * Gives the measurement-board component tests a fixture in which a component can be attached,
 * reconfigured and observed without hardware. SetUp defines the connector rows and points the
 * vendor loader at the fake library. A test then calls MakeAttached, changes the configuration
 * through Apply and watches outputs through ProbeAll. Work queued for the UI thread runs only when
 * the fixture drains it, so the helpers that cause such work drain before they return.
 */
#pragma once
// The measurement-board components over the fake board library: the catalogue rows of
// the three boards, values linked to their inputs, a probe on every output, and the UI
// thread's queue run on the test's thread.
#include "components/hardware/VendorLibrary.h"
#include "components/x86/daq/CInstMCDAQ.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/win/UiThread.h"
#include "tests/components/hardware/ValueBench.h"
#include "tests/components/x86/daq/FakeCbw.h"

#include <gtest/gtest.h>

#include <vector>

namespace daq_test {

constexpr int k1208FSType = 1025;
constexpr int k1608FSType = 1031;
constexpr int kUsbTempType = 1073;
constexpr int kProbeType = 943;
// Enough for the largest board: 1 text, 8 analog values, 16 lines and 1 counter make 26 outputs.
constexpr int kProbeInputs = 26;
// The fake's board kinds.
constexpr int kFake1208FS = 1208;
constexpr int kFake1608FS = 1608;
constexpr int kFakeUsbTemp = 1;

// The last field grows with the row, so rows 0, 1 and 2 get 2, 4 and 6.
inline std::vector<TestConnectorEntry> Rows(std::vector<int> types)
{
    std::vector<TestConnectorEntry> entries;
    for (size_t row = 0; row < types.size(); ++row)
        entries.push_back({types[row], CString(), 0, float(2 * (row + 1))});
    return entries;
}

// The connector types of the catalogue entries, in index order.
inline std::vector<int> Types(std::vector<int> head, int lines, std::vector<int> tail)
{
    head.insert(head.end(), size_t(lines), ctGreyBoolean);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The order fixes the output indexes: text at 0, analog values at 1 to 8, lines from 9, and the
// counter last if the board has one.
inline std::vector<int> Outputs(int lines, bool counter)
{
    std::vector<int> types{ctString};
    types.insert(types.end(), 8, ctFloat);
    types.insert(types.end(), size_t(lines), ctBoolean);
    if (counter)
        types.push_back(ctInt);
    return types;
}

// Owns the components it makes through the base class and destroys them in TearDown, so tests must
// not delete them.
class DaqBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        Catalogue().Define(k1208FSType, Rows(Types({ctInt, ctString, ctTrigger, ctInt, ctInt}, 16, {ctTrigger})),
                           Rows(Outputs(16, true)));
        Catalogue().Define(k1608FSType, Rows(Types({ctInt, ctString, ctTrigger}, 8, {ctTrigger})),
                           Rows(Outputs(8, true)));
        Catalogue().Define(kUsbTempType, Rows(Types({ctInt, ctString, ctTrigger}, 8, {})), Rows(Outputs(8, false)));
        Catalogue().Define(kProbeType, Rows(std::vector<int>(kProbeInputs, ctTrigger)), {});
        fake_cbw_reset();
        SetVendorLibraryFiles(VendorFamily::daq, {CORVANE_FAKE_CBW});
        // Runs what an earlier test may have left in the queue before this one makes its
        // components.
        UiThread::RunOneDrain();
    }
    void TearDown() override
    {
        // Drains first, so jobs still queued run while the components exist. The components then
        // go before the fake is reset and the library choice is undone.
        UiThread::RunOneDrain();
        DestroyOwned();
        fake_cbw_reset();
        ResetVendorLibraryFiles(VendorFamily::daq);
    }
    TestCatalogue& Catalogue() { return m_bench.Catalogue(); }

    // A component attached with its configuration text linked (the queue run).
    template <class T>
    T* MakeAttached(int type, const char* text = "")
    {
        T* daq = MakeOwned<T>(type);
        // Linked before OnAttach, so the text is in place when the component attaches. m_text
        // keeps only the latest link, so Apply suits the component made last.
        m_text = LinkString(daq, 1, text);
        daq->OnAttach();
        UiThread::RunOneDrain();
        // Drops the calls made during attachment, leaving the log to the test's own actions.
        fake_cbw_clear_log();
        return daq;
    }
    void Apply(CInst* daq, const char* text)
    {
        // The text must be set before the trigger on input 2 that applies it.
        m_text->stringValue = text;
        TriggerInput(daq, 2);
        UiThread::RunOneDrain();
    }
    // Output k goes to probe input k, so a probe record names the output directly. The board may
    // have at most kProbeInputs outputs.
    CProbeInst* ProbeAll(CInst* daq)
    {
        auto* probe = m_bench.Make<CProbeInst>(kProbeType);
        for (int k = 0; k < daq->GetOutputCount(); ++k)
            Link(daq, k, probe, k);
        return probe;
    }
    static int InType(CInst* daq, int input) { return daq->GetInputConnector(int16_t(input))->GetType(); }
    static int OutType(CInst* daq, int output) { return daq->GetOutputConnector(int16_t(output))->GetType(); }

    CValueInst* m_text = nullptr;
};

} // namespace daq_test
