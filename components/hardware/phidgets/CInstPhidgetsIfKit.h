#pragma once
// The interface kits and the touch sensor, which the library presents as an interface
// kit: digital outputs driven by inputs 2 and up, digital inputs and analogue sensors
// reported on outputs. What each of the six models has, and where, is its row of the kit
// table.
#include "components/hardware/phidgets/CInstPhidgets.h"

#include <array>
#include <initializer_list>

// One model of the interface-kit family.
struct PhidgetKitShape {
    std::initializer_list<int> deviceIds;
    int digitalOutputs;  // driven by inputs 2 .. 2 + n - 1
    int digitalInputs;   // reported on outputs firstInputOutput ..
    int firstInputOutput;
    int sensors;         // reported on outputs firstSensorOutput ..
    int firstSensorOutput;
    int nameId;          // its description is the string before
};

class CInstPhidgetsIfKit : public CInstPhidgets {
public:
    static constexpr int kMaxInputs = 16;
    static constexpr int kMaxSensors = 8;

    CInstPhidgetsIfKit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                       const PhidgetKitShape& shape);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    void OnDeviceAttach() override;
    bool IsSupportedDevice(int deviceId) override;
    // Library threads, under the gate.
    virtual void OnSensorChange(int index, int value);
    virtual void OnInputChange(int index, int state);

private:
    static int SensorCallback(PhidgetHandle, void* context, int index, int value);
    static int InputCallback(PhidgetHandle, void* context, int index, int state);
    bool IsInputOutput(int output) const;
    bool IsSensorOutput(int output) const;

    const PhidgetKitShape& m_shape;
    std::array<bool, kMaxInputs> m_inputs{};
    std::array<int, kMaxSensors> m_sensors{};
};

// The six models by their place in the kit table.
enum class PhidgetKit { kit004, kit008, kit01616, kit222, kit888, touch };
const PhidgetKitShape& GetPhidgetKitShape(PhidgetKit kit);

template <PhidgetKit Kit>
class CInstPhidgetsKit final : public CInstPhidgetsIfKit {
public:
    CInstPhidgetsKit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstPhidgetsIfKit(typeId, synth, parent, x, y, GetPhidgetKitShape(Kit))
    {
    }
    ~CInstPhidgetsKit() override { CloseGate(); }
};

using CInstPhidgets0_0_4 = CInstPhidgetsKit<PhidgetKit::kit004>;
using CInstPhidgets0_0_8 = CInstPhidgetsKit<PhidgetKit::kit008>;
using CInstPhidgets0_16_16 = CInstPhidgetsKit<PhidgetKit::kit01616>;
using CInstPhidgets2_2_2 = CInstPhidgetsKit<PhidgetKit::kit222>;
using CInstPhidgets8_8_8 = CInstPhidgetsKit<PhidgetKit::kit888>;
using CInstPhidgetsTouch = CInstPhidgetsKit<PhidgetKit::touch>;
