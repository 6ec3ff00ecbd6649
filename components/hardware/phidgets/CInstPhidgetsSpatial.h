#pragma once
// The spatial sensor: acceleration, angular rate and magnetic field of each record, the
// axis counts read at attach, and the orientation computed from the records.
#include "components/hardware/phidgets/CInstPhidgets.h"
#include "components/hardware/phidgets/PhidgetOrientation.h"

#include <array>

class CInstPhidgetsSpatial final : public CInstPhidgets {
public:
    static constexpr int kRecordTag = 4;

    CInstPhidgetsSpatial(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsSpatial() override { CloseGate(); }

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // The data rate sent for a requested one: the nearest multiple of 8 ms, at least 8.
    static int DataRate(int milliseconds);

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override;
    // Library thread, under the gate.
    void OnSpatialData(const PhidgetSpatialRecord& record);

private:
    static int DataCallback(PhidgetHandle, void* context, PhidgetSpatialRecord** records, int count);
    void StoreRecord(const PhidgetSpatialRecord& record);
    void ReadAxisCounts();

    std::array<int, 3> m_axisCounts{}; // acceleration, gyro, compass
    PhidgetSpatialRecord m_record{};
    PhidgetOrientation m_orientation;
};
