#pragma once
// The ZigBee device components: CInstNetvox finds a device by its IEEE address, holds its
// first end point, registers for its reports, checks that it answers and shows its
// progress as a status text and its power level; the four kinds (outlet 1038, temperature
// sensor 1039, zone device 1040, light sensor 1041) add their own values and commands.
//
// Every library call runs on the UI thread: triggers (any thread), the search retry (the
// scheduler's or audio thread) and the library's reports (its own threads) only post
// events that the cross-thread drain carries out there, in posting order, so two searches
// of one component never overlap and every command reaches the device. A report reaches
// the component through its sync proxy by a number registered for it, never a pointer, so
// a late report after the component has gone is dropped. Getters on any thread read
// atomic values and copies of the texts taken under a small lock.
#include "components/x86/zigbee/ZBDeviceApi.h"
#include "engine/events/CInstIOComponentBase.h"
#include "engine/events/SyncEvent.h"

#include <array>
#include <atomic>
#include <mutex>

// A text that one thread writes while others copy it.
class LockedText {
public:
    explicit LockedText(const char* text) : m_text(text) {}
    CString Get() const
    {
        std::lock_guard lock(m_lock);
        return m_text;
    }
    // True when the text changed.
    bool Set(const CString& text)
    {
        std::lock_guard lock(m_lock);
        if (m_text == text)
            return false;
        m_text = text;
        return true;
    }

private:
    mutable std::mutex m_lock;
    CString m_text;
};

// What the component asks of its UI thread: a tag, the call id of the trigger and the
// values pulled with it.
class ZigBeeRequest final : public SyncEvent {
public:
    ZigBeeRequest(int32_t tag, CallId id, std::array<int32_t, 3> values = {})
        : SyncEvent(tag), callId(id), values(values)
    {
    }
    const CallId callId;
    const std::array<int32_t, 3> values;
};

class CInstNetvox : public CInstIOComponentBase {
public:
    // Request tags: a device report, a search, a search and alive check; the kinds' own
    // from 3 on; the retry handed over by the scheduler.
    static constexpr int32_t kTagReport = -1;
    static constexpr int32_t kTagFind = 1;
    static constexpr int32_t kTagFindAndCheck = 2;
    static constexpr int32_t kTagRetry = -2;
    static constexpr int kRetryLimit = 30;
    static constexpr int kIeeeCapacity = 64;

    ~CInstNetvox() override;

    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override { return input > 2; }
    int GetRequiredLibraryMask() override { return 64; }
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void T_Event(CTimedEventBase* event, int16_t port) override;
    void OnSyncEvent(SyncEvent* event) override;

    CString GetStatus() const { return m_status.Get(); }
    int32_t GetPowerLevel() const { return m_powerLevel.load(std::memory_order_relaxed); }
    int16_t GetSearchCount() const { return m_searchCount; }
    ZBEndPoint* GetEndPoint() const { return m_endPoint; }

    // The library's report callback: context is the number the component registered.
    static uint32_t DeviceCallback(void* context, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

protected:
    CInstNetvox(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    virtual void ResetValues();
    // On the UI thread: reads the values and fires outputs 0 and 1.
    virtual void UpdateValues();
    // On the UI thread: a kind's own request (tag 3 on).
    virtual void OnRequest(const ZigBeeRequest& /*request*/) {}
    // The kinds' inputs from 3 on; the base posts inputs 0 to 2.
    void Post(int32_t tag, CallId id, std::array<int32_t, 3> values = {});
    void FireOutputs(int first, CallId id);
    void SetPowerLevel(int32_t level) { m_powerLevel.store(level, std::memory_order_relaxed); }
    int InputInt(CallId id, int input);
    bool InputBool(CallId id, int input);
    // The node of the held end point, looked up by its IEEE text; null without one.
    ZBNode* NodeOfEndPoint(const ZBDeviceApi& api);

    ZBEndPoint* m_endPoint = nullptr;

private:
    void FindDevice();
    void CheckDeviceAlive();
    void Retry();
    void PostRetry();
    void SetStatus(const char* text);
    void DropCallback();

    LockedText m_status{"Not Connected"};
    std::atomic<int32_t> m_powerLevel{0};
    int16_t m_searchCount = 0;
    // The number the library's reports name this component by.
    const uintptr_t m_callbackNumber;
};

class CInstNetvoxAlarmSecurity final : public CInstNetvox {
public:
    CInstNetvoxAlarmSecurity(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void ResetValues() override;
    void UpdateValues() override;
    void OnRequest(const ZigBeeRequest& request) override;

    LockedText m_zoneType{"Unknown"};
    std::atomic<uint32_t> m_heartBeat{0};
    std::array<std::atomic<bool>, 3> m_flags{};
};

class CInstNetvoxLightSensor final : public CInstNetvox {
public:
    CInstNetvoxLightSensor(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void ResetValues() override;
    void UpdateValues() override;
    void OnRequest(const ZigBeeRequest& request) override;

    std::atomic<int32_t> m_brightness{0};
};

class CInstNetvoxPowerOutlet final : public CInstNetvox {
public:
    CInstNetvoxPowerOutlet(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void ResetValues() override;
    void UpdateValues() override;
    void OnRequest(const ZigBeeRequest& request) override;

    std::atomic<bool> m_on{false};
    std::array<std::atomic<int32_t>, 3> m_readings{}; // current, voltage, power
    std::atomic<float> m_energy{0};
};

class CInstNetvoxTempSensor final : public CInstNetvox {
public:
    CInstNetvoxTempSensor(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void ResetValues() override;
    void UpdateValues() override;
    void OnRequest(const ZigBeeRequest& request) override;

    std::atomic<int32_t> m_ultraViolet{0};
    std::atomic<float> m_temperature{0};
    std::atomic<float> m_humidity{0};
};
