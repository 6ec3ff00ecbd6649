/*
 * Runs the Phidgets components over the fake library and checks them through its log and their
 * outputs. SetUp defines a catalogue row per component type; a test makes a component, opens it
 * with Opened or Attached and then fires events at the handle it got back. Events take two steps:
 * the fake's own thread calls the component's handler, and the SyncEventQueue then hands the
 * result on, so a test calls Deliver before it looks at outputs. The queue is shared by the whole
 * process, which is why SetUp and TearDown both drain it.
 */
#pragma once
// The Phidgets components over the fake Phidgets library: their catalogue rows, the
// fake's log with the handle numbers left out, and the cross-thread events delivered as
// the UI thread's drain does.
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/phidgets/CInstPhidgets8_8_8LCD.h"
#include "components/hardware/phidgets/CInstPhidgetsIR.h"
#include "components/hardware/phidgets/CInstPhidgetsIfKit.h"
#include "components/hardware/phidgets/CInstPhidgetsMotion.h"
#include "components/hardware/phidgets/CInstPhidgetsOutputs.h"
#include "components/hardware/phidgets/CInstPhidgetsRFID.h"
#include "components/hardware/phidgets/CInstPhidgetsSensors.h"
#include "components/hardware/phidgets/CInstPhidgetsSpatial.h"
#include "engine/events/SyncEventQueue.h"
#include "tests/components/hardware/FakePhidget21.h"
#include "tests/components/hardware/ValueBench.h"

#include <regex>
#include <string>
#include <vector>

namespace phidget_test {

// Each of these ids is paired with one class in MakeEveryClass; the ids of the interface kits are
// in KitTypes.
constexpr int kLcdType = 567;
constexpr int kSpatialType = 579;
constexpr int kIrType = 571;
constexpr int kAnalogType = 1029;
constexpr int kAccelType = 570;
constexpr int kServoType = 574;
constexpr int kStepperType = 575;
constexpr int kMotorType = 577;
constexpr int kEncoderType = 578;
constexpr int kBridgeType = 1030;
constexpr int kFreqType = 1028;
constexpr int kGpsType = 1027;
constexpr int kTempType = 569;
constexpr int kLedType = 576;
constexpr int kRfidType = 580;

// One interface kit row. SetUp puts a trigger and a string in front of the settings, so type 566
// with its 4 settings gets inputs 0 to 5, the Booleans being 2 to 5.
struct KitType {
    int typeId;
    int settings; // Boolean inputs from 2
    std::vector<int> outputs;
};

// The table is built once, on the first call, and the reference stays valid afterwards. SetUp and
// MakeEveryClass both walk it, so a new row also needs its case in MakeKit; without one it would
// be made as CInstPhidgetsTouch.
inline const std::vector<KitType>& KitTypes()
{
    static const std::vector<KitType> types = {
        {566, 4, {ctBoolean}},
        {565, 8, {ctBoolean}},
        {564, 16, std::vector<int>(17, ctBoolean)},
        {1026, 2, {ctBoolean, ctInt, ctInt, ctBoolean, ctBoolean}},
        {645, 8, {ctBoolean, ctInt, ctInt, ctInt, ctInt, ctInt, ctInt, ctInt, ctInt, ctBoolean, ctBoolean, ctBoolean,
                  ctBoolean, ctBoolean, ctBoolean, ctBoolean, ctBoolean}},
        {568, 0, {ctBoolean, ctBoolean, ctBoolean, ctInt}},
    };
    return types;
}

class PhidgetBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        for (const KitType& type : KitTypes()) {
            std::vector<TestConnectorEntry> inputs{{ctTrigger}, {ctString}}, outputs;
            for (int k = 0; k < type.settings; ++k)
                inputs.push_back({ctBoolean});
            for (int output : type.outputs)
                outputs.push_back({output});
            m_bench.Catalogue().Define(type.typeId, inputs, outputs);
        }
        // In this row and all the others, input 0 is a trigger and input 1 a string, because
        // Opened links the address to input 1 and fires input 0. Output 0 is a Boolean throughout.
        m_bench.Catalogue().Define(kLcdType, {ctTrigger, ctString, ctString, ctInt, ctInt, ctBoolean, ctInt, ctInt, ctInt, ctString},
                                   {ctBoolean});
        // Four leading outputs and twelve Floats make sixteen, with the Floats at outputs 4 to 15.
        std::vector<TestConnectorEntry> spatialOutputs{{ctBoolean}, {ctInt}, {ctInt}, {ctInt}};
        for (int k = 0; k < 12; ++k)
            spatialOutputs.push_back({ctFloat});
        m_bench.Catalogue().Define(kSpatialType, {{ctTrigger}, {ctString}, {ctInt}, {ctTrigger}}, spatialOutputs);
        m_bench.Catalogue().Define(kIrType, {ctTrigger, ctString, ctString, ctTrigger},
                                   {ctBoolean, ctString, ctString, ctInt});
        m_bench.Catalogue().Define(kRfidType, {ctTrigger, ctString, ctBoolean, ctBoolean, ctBoolean, ctBoolean},
                                   {ctBoolean, ctBoolean, ctBoolean, ctString});
        // From input 2 on, Boolean and Float alternate in four pairs: pair k sits at inputs 2 + 2k
        // and 3 + 2k, so the last one is 8 and 9.
        m_bench.Catalogue().Define(kAnalogType, {ctTrigger, ctString, ctBoolean, ctFloat, ctBoolean, ctFloat, ctBoolean,
                                                 ctFloat, ctBoolean, ctFloat},
                                   {ctBoolean});
        m_bench.Catalogue().Define(kLedType, {ctTrigger, ctString, ctInt, ctInt, ctInt, ctInt}, {ctBoolean, ctInt, ctInt});
        m_bench.Catalogue().Define(kAccelType, {ctTrigger, ctString, ctFloat, ctFloat, ctFloat},
                                   {ctBoolean, ctFloat, ctFloat, ctFloat});
        // A single Int at input 2 shifts the four Boolean and Int pairs by one: they start at
        // inputs 3, 5, 7 and 9.
        m_bench.Catalogue().Define(kBridgeType, {ctTrigger, ctString, ctInt, ctBoolean, ctInt, ctBoolean, ctInt, ctBoolean,
                                                 ctInt, ctBoolean, ctInt},
                                   {ctBoolean, ctFloat, ctFloat, ctFloat, ctFloat});
        // Two equal groups: inputs 2 to 5 and 6 to 9, with outputs 1 to 3 and 4 to 6.
        m_bench.Catalogue().Define(kFreqType, {ctTrigger, ctString, ctBoolean, ctInt, ctInt, ctTrigger, ctBoolean, ctInt,
                                               ctInt, ctTrigger},
                                   {ctBoolean, ctFloat, ctInt, ctInt, ctFloat, ctInt, ctInt});
        m_bench.Catalogue().Define(kGpsType, {ctTrigger, ctString},
                                   {ctBoolean, ctBoolean, ctFloat, ctFloat, ctFloat, ctFloat, ctFloat});
        // Strings 2 to 5 and Floats 6 to 9 are two blocks of four, not alternating pairs as in the
        // analog row.
        m_bench.Catalogue().Define(kTempType, {ctTrigger, ctString, ctString, ctString, ctString, ctString, ctFloat,
                                               ctFloat, ctFloat, ctFloat},
                                   {ctBoolean, ctFloat, ctFloat, ctFloat, ctFloat, ctFloat});
        m_bench.Catalogue().Define(kServoType, {ctTrigger, ctString, ctInt, ctInt, ctBoolean, ctBoolean, ctFloat, ctFloat,
                                                ctFloat, ctFloat, ctFloat},
                                   {ctBoolean, ctInt, ctBoolean, ctFloat, ctFloat, ctFloat, ctFloat, ctFloat, ctFloat,
                                    ctFloat, ctFloat});
        m_bench.Catalogue().Define(kStepperType, {ctTrigger, ctString, ctInt, ctBoolean, ctInt, ctFloat, ctFloat, ctFloat,
                                                  ctTrigger},
                                   {ctBoolean, ctInt, ctBoolean, ctInt, ctFloat, ctFloat, ctFloat, ctFloat, ctFloat,
                                    ctFloat, ctFloat, ctInt, ctInt, ctBoolean, ctBoolean, ctBoolean, ctBoolean});
        m_bench.Catalogue().Define(kMotorType, {ctTrigger, ctString, ctInt, ctFloat, ctFloat, ctFloat, ctInt, ctBoolean},
                                   {ctBoolean, ctInt, ctFloat, ctFloat, ctFloat, ctBoolean, ctBoolean, ctBoolean,
                                    ctBoolean, ctInt, ctInt, ctInt, ctFloat});
        m_bench.Catalogue().Define(kEncoderType, {ctTrigger, ctString, ctInt, ctBoolean, ctInt},
                                   {ctBoolean, ctInt, ctInt, ctInt, ctInt, ctInt, ctInt, ctBoolean, ctBoolean,
                                    ctBoolean, ctBoolean});
        fake_phidget::Reset();
        SetVendorLibraryFiles(VendorFamily::phidgets, {CORVANE_FAKE_PHIDGET21});
        // Drained after Reset, which first lets queued callbacks finish: those can still post
        // events, and nothing left from an earlier test may reach this one's components.
        SyncEventQueue::Get().Drain();
    }
    void TearDown() override
    {
        // Each component leaves the container before it is deleted, so the container keeps no
        // pointer to a dead object.
        for (CInst* component : m_made) {
            m_bench.Top()->GetContents().RemoveComponent(component);
            delete component;
        }
        // Callbacks still queued in the fake run to their end first, then the events they may have
        // posted are drained. Only then are the library files reset, so no delivery is under way
        // when the setting changes.
        fake_phidget::Flush();
        SyncEventQueue::Get().Drain();
        ResetVendorLibraryFiles(VendorFamily::phidgets);
    }

    template <class T>
    T* Make(int typeId)
    {
        T* component = m_bench.Make<T>(typeId);
        // The newest goes to the front, so TearDown deletes in reverse order of making.
        m_made.insert(m_made.begin(), component);
        return component;
    }
    // The kit class of a type id.
    CInstPhidgetsIfKit* MakeKit(int typeId)
    {
        switch (typeId) {
        case 566: return Make<CInstPhidgets0_0_4>(typeId);
        case 565: return Make<CInstPhidgets0_0_8>(typeId);
        case 564: return Make<CInstPhidgets0_16_16>(typeId);
        case 1026: return Make<CInstPhidgets2_2_2>(typeId);
        case 645: return Make<CInstPhidgets8_8_8>(typeId);
        // Type 568 has no case of its own and lands here, as would an id that KitTypes does not
        // list.
        default: return Make<CInstPhidgetsTouch>(typeId);
        }
    }
    // One component of each of the twenty-one classes.
    std::vector<CInstPhidgets*> MakeEveryClass()
    {
        std::vector<CInstPhidgets*> all;
        // The six kits take indexes 0 to 5 in table order, and the LCD follows at 6. Tests that
        // pick by index depend on this order.
        for (const KitType& kit : KitTypes())
            all.push_back(MakeKit(kit.typeId));
        all.push_back(Make<CInstPhidgets8_8_8LCD>(kLcdType));
        all.push_back(Make<CInstPhidgetsSpatial>(kSpatialType));
        all.push_back(Make<CInstPhidgetsIR>(kIrType));
        all.push_back(Make<CInstPhidgetsRFID>(kRfidType));
        all.push_back(Make<CInstPhidgetsAdvServo>(kServoType));
        all.push_back(Make<CInstPhidgetsStepper>(kStepperType));
        all.push_back(Make<CInstPhidgetsMotorControl>(kMotorType));
        all.push_back(Make<CInstPhidgetsEncoder>(kEncoderType));
        all.push_back(Make<CInstPhidgetsAccel>(kAccelType));
        all.push_back(Make<CInstPhidgetsBridge>(kBridgeType));
        all.push_back(Make<CInstPhidgetsFreqCtr>(kFreqType));
        all.push_back(Make<CInstPhidgetsGPS>(kGpsType));
        all.push_back(Make<CInstPhidgetsTemp>(kTempType));
        all.push_back(Make<CInstPhidgetsAnalog>(kAnalogType));
        all.push_back(Make<CInstPhidgetsLED>(kLedType));
        return all;
    }
    // The calls of the fake's log that begin with head, handles left out.
    static std::vector<std::string> Calls(const std::string& head)
    {
        std::vector<std::string> calls;
        // The head is matched against the text with handles still in it; only then is every handle
        // removed, along with a comma and space after it. "name(#3, 5)" becomes "name(5)" and
        // "name(#3)" becomes "name()", so expected texts don't depend on how many handles earlier
        // tests made.
        for (const std::string& call : fake_phidget::Calls(head))
            calls.push_back(std::regex_replace(call, std::regex("#[0-9]+(, )?"), ""));
        return calls;
    }
    // What the fake's thread delivered, handed to the components.
    static void Deliver()
    {
        // Flush has to come first: it waits for the callbacks that post events, and a drain before
        // it would miss those.
        fake_phidget::Flush();
        SyncEventQueue::Get().Drain();
    }
    // The component opened (once the fake has made its handle) and attached as model id.
    // The component opened with an empty address: the fake's newest handle of its class.
    PhidgetHandle Opened(CInst* component, const char* deviceClass)
    {
        LinkString(component, 1, "");
        TriggerInput(component, 0);
        // Handles outlive Reset, and this returns the newest of the class rather than one tied to
        // the component. It is this component's handle only if the trigger has just made one, so
        // open components of the same class one at a time and keep each handle.
        return fake_phidget::Latest(deviceClass);
    }
    PhidgetHandle Attached(CInst* component, int deviceId, const char* deviceClass = "InterfaceKit")
    {
        PhidgetHandle handle = Opened(component, deviceClass);
        // With no handle the attach is skipped and null is returned, which the test can check. The
        // serial number is always 1, so tests that need distinct serials call Attach themselves.
        if (handle)
            fake_phidget::Attach(handle, deviceId, 1);
        Deliver();
        return handle;
    }
    static void FireMeasure(PhidgetHandle handle, const char* event, int index, double value)
    {
        // Captured by value, because the fake's thread may run the call after this function has
        // returned. The event must be one whose handler takes an index and a double: the cast is
        // unchecked, and calling through the wrong function type is undefined. Use FireSensor for
        // int values.
        fake_phidget::Fire(handle, event, [=](void* handler, void* context) {
            reinterpret_cast<PhidgetIntDoubleHandler>(handler)(handle, context, index, value);
        });
    }
    static void FireSensor(PhidgetHandle handle, const char* event, int index, int value)
    {
        // As in FireMeasure, but for handlers that take an index and an int. Nothing happens when
        // no handler is installed for the event.
        fake_phidget::Fire(handle, event, [=](void* handler, void* context) {
            reinterpret_cast<PhidgetIntIntHandler>(handler)(handle, context, index, value);
        });
    }

    // Records delivered in one callback from the fake's thread.
    static void FireSpatial(PhidgetHandle handle, std::vector<PhidgetSpatialRecord> records)
    {
        // The closure owns a copy of the records, and the pointers are taken inside the call so
        // that they refer to that copy, not to the caller's vector. It is mutable because the
        // handler gets pointers to non-const records. The pointers are valid only until the
        // handler returns.
        fake_phidget::Fire(handle, "OnSpatialData", [=](void* handler, void* context) mutable {
            std::vector<PhidgetSpatialRecord*> pointers;
            for (PhidgetSpatialRecord& record : records)
                pointers.push_back(&record);
            reinterpret_cast<PhidgetSpatialHandler>(handler)(handle, context, pointers.data(), int(pointers.size()));
        });
    }

    // Components from Make, newest first, deleted by TearDown. A test that deletes one itself must
    // also take it out of here, or it would be deleted twice. Values made by the Link helpers are
    // not entered.
    std::vector<CInst*> m_made;
};

} // namespace phidget_test
