#pragma once
// The racing telemetry component (type 1090): while input 0 is true a worker thread
// waits for the simulator's records and posts each as the text of a Ruby hash literal
// (TelemetryText.h); on the UI thread output 0 turns true at the first record and output
// 1 carries the text. Without a simulator the worker ends after its first wait and the
// component returns to idle. A stop joins the worker, which sees it within one wait.
#include "components/system/info/TelemetrySdk.h"
#include "engine/events/CSyncInst.h"

#include <atomic>
#include <mutex>
#include <thread>

class CInstRacing : public CSyncInst {
public:
    CInstRacing(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstRacing() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Unregister() override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

protected:
    // The connection the readings share; tests put their own kit behind it.
    virtual CSharedTelemetry& Telemetry() { return ProcessTelemetry(); }

private:
    void Start();
    // Joins the worker; fires output 0 when the component was receiving and fire is set.
    void Stop(bool fire);
    void Work(CSharedTelemetry& telemetry, uint32_t generation);

    std::mutex m_startStop;
    std::thread m_worker;
    std::atomic<bool> m_stopRequested{false};
    // Counts the readings, so that an event of a reading that has stopped is dropped.
    uint32_t m_generation = 0;
    bool m_receiving = false;
    CString m_uiText;
};
