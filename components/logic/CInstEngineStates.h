#pragma once
// Small components that report or change the state of their engine and host: whether the
// host renders offline, the sample rate (read and set), whether repaints are suspended, a
// blocking pause, the application's quit request, and the toolbox's edition marker.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/HostTransport.h"

#include <atomic>

// Fires when the host's offline flag changes and answers it.
class CInstOfflineMode : public CInst, public IHostSyncSubscriber {
public:
    CInstOfflineMode(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstOfflineMode() override;
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void OnHostSyncChanged(int index, CallId id) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
};

// Answers the sample rate its own engine last reported to it, and fires on each report.
class CInstSampleRate : public CInst, public ISampleRateListener {
public:
    CInstSampleRate(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstSampleRate() override;
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void OnSampleRateChanged() override;
    float R2L_GetFloat(CallId id, int16_t output) override;

private:
    // Written on the thread that changed the rate, read on any.
    std::atomic<float> m_rate{0.0f};
};

// Asks its engine for the rate at input 0 (clamped to 1000 .. 192000) on a trigger at
// input 1; fires when the rate asked for was not applied as given.
class CInstSetSampleRate : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// True while the engine's repaints are suspended (a program change runs).
class CInstRedrawsSuspended : public CInst {
public:
    using CInst::CInst;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
};

// The trigger asks the executable's window to end the application; a plug-in has no
// such window, and there it does nothing.
class CInstQuitExe : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// Pauses the triggering thread for input 1's milliseconds (0 .. 10000), then passes the
// trigger on; inside an audio block it passes it on without pausing.
class CInstSleep : public CInst {
public:
    static constexpr int32_t kMaxSleepMs = 10000;
    using CInst::CInst;
    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// The toolbox's edition marker: the module holding it is offered in some editions only.
class CInstLMFP : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t version) override;
    void SaveBin(CArchive& ar) override;
    bool GetFlag() const { return m_flag != 0; }

private:
    uint8_t m_flag = 0;
};
