#pragma once
// The ZigBee components over the fake network: the catalogue rows of the coordinator and
// the four device kinds, values linked to their inputs, probes on their outputs, the
// scheduler's due events run by hand, and the cross-thread drain run on the test's thread.
#include "components/hardware/DriverProbes.h"
#include "components/hardware/VendorLibrary.h"
#include "components/x86/zigbee/CInstNetvoxUSB.h"
#include "components/x86/zigbee/ZigBeeNetworkState.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/SyncEventQueue.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "platform/win/UiThread.h"
#include "tests/components/hardware/ValueBench.h"
#include "tests/components/x86/zigbee/FakeZigBee.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace zigbee_test {

constexpr int kUsbType = 1037;
constexpr int kOutletType = 1038;
constexpr int kTempType = 1039;
constexpr int kAlarmType = 1040;
constexpr int kLightType = 1041;
constexpr const char* kAddress = "00137A0000012345";

inline std::vector<int> Shared(std::vector<int> more, bool inputs)
{
    std::vector<int> types = inputs ? std::vector<int>{ctString, ctTrigger, ctTrigger} : std::vector<int>{ctString, ctInt};
    types.insert(types.end(), more.begin(), more.end());
    return types;
}

class ZigBeeBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        auto& catalogue = m_bench.Catalogue();
        catalogue.Define(kUsbType, ConnectorRows({ctTrigger, ctInt, ctInt}), ConnectorRows({ctBoolean, ctString}));
        catalogue.Define(kAlarmType, ConnectorRows(Shared({ctInt}, true)),
                         ConnectorRows(Shared({ctString, ctInt, ctBoolean, ctBoolean, ctBoolean}, false)));
        catalogue.Define(kLightType, ConnectorRows(Shared({ctInt, ctInt, ctInt}, true)),
                         ConnectorRows(Shared({ctInt}, false)));
        catalogue.Define(kOutletType, ConnectorRows(Shared({ctBoolean, ctTrigger}, true)),
                         ConnectorRows(Shared({ctBoolean, ctInt, ctInt, ctInt, ctFloat}, false)));
        catalogue.Define(kTempType, ConnectorRows(Shared({ctInt, ctInt, ctInt}, true)),
                         ConnectorRows(Shared({ctFloat, ctFloat, ctInt}, false)));
        fake_zb_reset();
        SetVendorLibraryFiles(VendorFamily::zigbee, {CORVANE_FAKE_ZBDEVICE});
        ForgetZBDeviceApi();
        ZigBeeNetworkState::Get().Reset();
        ResetDriverProbeWarnings();
        Drain();
    }
    void TearDown() override
    {
        Drain();
        DestroyOwned();
        Drain();
        DropDueEvents();
        ZigBeeNetworkState::Get().Reset();
        fake_zb_reset();
        ForgetZBDeviceApi();
        ResetVendorLibraryFiles(VendorFamily::zigbee);
    }

    // The cross-thread drain and the UI thread's posted work, as the UI thread runs them.
    static void Drain()
    {
        UiThread::RunOneDrain();
        SyncEventQueue::Get().Drain();
    }
    // A network up, as a coordinator leaves it.
    static void NetworkUp()
    {
        ZigBeeNetworkState::Get().SetReady(true);
        ZigBeeNetworkState::Get().SetStatusText(CString("Connected"));
    }
    template <class T>
    T* MakeDevice(int type, const char* address = kAddress)
    {
        T* device = MakeOwned<T>(type);
        LinkString(device, 0, address);
        return device;
    }
    // Triggers an input and runs what it posted on the UI thread.
    static void Press(CInst* component, int input)
    {
        TriggerInput(component, input);
        Drain();
    }
    CTimedEventScheduler& Scheduler() { return *m_bench.Synth().GetScheduler(); }
    // The retry events due by the time given, taken from the scheduler.
    std::vector<std::unique_ptr<CTimedEventBase>> TakeDue(double time)
    {
        std::vector<std::unique_ptr<CTimedEventBase>> due;
        while (CTimedEventBase* event = Scheduler().PopDue(time))
            due.emplace_back(event);
        return due;
    }
    void DropDueEvents() { TakeDue(1e12); }
    // Runs each due event (on a thread standing for the scheduler's when asked), then the
    // drain.
    void RunDue(double time, bool onSchedulerThread = false)
    {
        for (auto& event : TakeDue(time)) {
            if (!onSchedulerThread) {
                event->Execute();
                continue;
            }
            std::thread scheduler([&] { event->Execute(); });
            scheduler.join();
        }
        Drain();
    }
};

} // namespace zigbee_test
