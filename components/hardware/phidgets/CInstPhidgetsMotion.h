#pragma once
// The Phidgets that drive and measure motion: the servo, stepper and DC motor controllers,
// each addressing one selected motor, and the encoder reader. Callbacks read the selected
// motor or encoder on the library's threads: it is a relaxed atomic, so a selection that
// changes while a value is in flight may let one value of the previous one through.
#include "components/hardware/phidgets/CInstPhidgets.h"

#include <array>
#include <atomic>

class CInstPhidgetsAdvServo final : public CInstPhidgets {
public:
    CInstPhidgetsAdvServo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsAdvServo() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // Library threads read it too.
    int SelectedMotor() const { return m_selected.load(std::memory_order_relaxed); }

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 58 || deviceId == 130; }

private:
    static int PositionCallback(PhidgetHandle, void* context, int index, double value);
    static int VelocityCallback(PhidgetHandle, void* context, int index, double value);
    void ReadRanges();

    int m_motorCount = 0;
    float m_position = 0;
    float m_velocity = 0;
    std::array<float, 6> m_ranges{}; // velocity, acceleration and position min and max
    std::atomic<int> m_selected{0};
    bool m_stopped = false;
};

class CInstPhidgetsStepper final : public CInstPhidgets {
public:
    CInstPhidgetsStepper(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsStepper() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // Library threads read it too.
    int SelectedMotor() const { return m_selected.load(std::memory_order_relaxed); }

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 122 || deviceId == 123; }

private:
    static int PositionCallback(PhidgetHandle, void* context, int index, int64_t value);
    static int VelocityCallback(PhidgetHandle, void* context, int index, double value);
    static int InputCallback(PhidgetHandle, void* context, int index, int state);
    void Refresh();

    int m_motorCount = 0;
    int m_position = 0;
    float m_velocity = 0;
    std::array<bool, 4> m_inputs{};
    std::array<float, 6> m_ranges{}; // velocity, acceleration and current min and max
    int m_positionMin = 0;
    int m_positionMax = 0;
    std::atomic<int> m_selected{0};
    bool m_stopped = false;
};

class CInstPhidgetsMotorControl final : public CInstPhidgets {
public:
    CInstPhidgetsMotorControl(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsMotorControl() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // Library threads read it too.
    int SelectedMotor() const { return m_selected.load(std::memory_order_relaxed); }

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 62 || deviceId == 88 || deviceId == 89; }

private:
    static int VelocityCallback(PhidgetHandle, void* context, int index, double value);
    static int InputCallback(PhidgetHandle, void* context, int index, int state);
    static int SensorCallback(PhidgetHandle, void* context, int index, int value);
    static int EncoderCallback(PhidgetHandle, void* context, int index, int time, int change);
    static int BackEmfCallback(PhidgetHandle, void* context, int index, double value);

    int m_motorCount = 0;
    float m_velocity = 0;
    std::array<bool, 4> m_inputs{};
    float m_accelerationMin = 0;
    float m_accelerationMax = 0;
    std::atomic<int> m_selected{0};
    std::array<int, 2> m_sensors{};
    int m_encoderPosition = 0;
    float m_backEmf = 0;
};

class CInstPhidgetsEncoder final : public CInstPhidgets {
public:
    // A time between two changes longer than this is reported as 0.
    static constexpr int kMaxChangeTime = 600000;

    CInstPhidgetsEncoder(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsEncoder() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 75 || deviceId == 79 || deviceId == 128; }

private:
    static int PositionCallback(PhidgetHandle, void* context, int index, int time, int change);
    static int InputCallback(PhidgetHandle, void* context, int index, int state);
    void ReadPositions();
    void Refresh();

    int m_selected = 0;
    int m_encoderCount = 0;
    int m_inputCount = 0;
    int m_position = 0;
    int m_change = 0;
    int m_time = 0;
    int m_indexPosition = 0;
    std::array<bool, 4> m_inputs{};
};
