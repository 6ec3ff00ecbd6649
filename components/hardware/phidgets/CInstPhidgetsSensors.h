#pragma once
// The measuring Phidgets: the accelerometer, the bridge (load-cell) inputs, the frequency
// counter, the GPS receiver and the thermocouple inputs. Each reports its values through
// events from the library's threads and sends its settings while attached.
#include "components/hardware/phidgets/CInstPhidgets.h"

#include <array>

class CInstPhidgetsAccel final : public CInstPhidgets {
public:
    CInstPhidgetsAccel(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsAccel() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 113 || deviceId == 126; }
    void OnAccelerationChange(int index, float value);

private:
    static int ChangeCallback(PhidgetHandle, void* context, int index, double value);
    std::array<float, 3> m_acceleration{};
};

class CInstPhidgetsBridge final : public CInstPhidgets {
public:
    CInstPhidgetsBridge(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsBridge() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // The library's code of the gain nearest to g (halves to the larger).
    static int GainCode(int g);
    // The nearest multiple of 8 ms between 8 and 1000.
    static int DataRate(int milliseconds);

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 59; }
    void OnBridgeData(int index, float value);

private:
    static int DataCallback(PhidgetHandle, void* context, int index, double value);
    std::array<float, 4> m_values{};
};

class CInstPhidgetsFreqCtr final : public CInstPhidgets {
public:
    CInstPhidgetsFreqCtr(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsFreqCtr() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    static int FilterCode(int f);

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 53; }
    // Library thread under the gate, or the thread of a reset.
    void OnCount(int index, float frequency);

private:
    static int CountCallback(PhidgetHandle, void* context, int index, int time, int counts);
    std::array<float, 2> m_frequency{};
    std::array<int, 2> m_totalTime{};
    std::array<int, 2> m_totalCount{};
};

class CInstPhidgetsGPS final : public CInstPhidgets {
public:
    CInstPhidgetsGPS(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsGPS() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void OnSyncEvent(SyncEvent* event) override;

    // What a position event carries, by value.
    struct Position {
        double latitude, longitude, altitude, heading, velocity;
    };

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 121; }
    void OnPositionChange(Position position);
    void OnFixStatusChange(int status);

private:
    static int PositionCallback(PhidgetHandle, void* context, double latitude, double longitude, double altitude);
    static int FixCallback(PhidgetHandle, void* context, int status);
    std::array<float, 5> m_position{}; // latitude, longitude, altitude, velocity, heading
    bool m_fix = false;
};

class CInstPhidgetsTemp final : public CInstPhidgets {
public:
    CInstPhidgetsTemp(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsTemp() override { CloseGate(); }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // "J", "E", "T" (exactly) give 2, 3, 4; any other text the library's K, 1.
    static int ThermocoupleCode(const CString& type);

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 50 || deviceId == 60 || deviceId == 112; }
    void OnTemperatureChange(int index, float value);

private:
    static int ChangeCallback(PhidgetHandle, void* context, int index, double value);
    std::array<float, 4> m_temperature{};
};
