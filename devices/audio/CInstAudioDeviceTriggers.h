#pragma once
// The audio device selection components a trigger drives: Audio Select (546) toggles a
// row of the engine's playback end points by index (its DirectSound output's rows, then
// the ASIO drivers; below 0 deselects them all), DS In Select (1062) a row of its
// DirectSound input, ASIO Panel (1004) opens the selected driver's control panel, Clear
// Audio (501) rebuilds the audio code from scratch, clearing all DSP state.
//
// A trigger may arrive on any thread (a timed event inside a device block): the work
// always runs on the UI thread, at once when the trigger arrives there, else at its next
// drain, so a device is never opened or closed inside its own callback and the audio
// thread allocates nothing. Work still posted when the component leaves its engine or
// is destroyed never runs.
#include "devices/audio/CInstAudioDeviceListener.h"
#include "engine/events/UiThreadRequest.h"

// A component whose UI-thread work is asked for through its request: what is posted
// reaches it only while it is part of the schematic and joined to its engine.
template <class Base> class CInstWithUiRequest : public Base, protected IUiThreadRequestOwner {
public:
    using Base::Base;
    // With an engine, a trigger on any input asks for RunUiRequest.
    void L2R_TriggerId(CallId, int16_t) override
    {
        if (this->Engine())
            Ask();
    }
    void Unregister() override
    {
        m_request.SetActive(false);
        Base::Unregister();
    }
    void Register() override
    {
        Base::Register();
        m_request.SetActive(true);
    }
    void OnRemove() override
    {
        m_request.SetActive(false);
        Base::OnRemove();
    }
    void OnReinsert() override
    {
        Base::OnReinsert();
        m_request.SetActive(true);
    }

protected:
    void Ask() { m_request.Ask(); }

private:
    // Components are removed and destroyed on the UI side only; the work selects devices
    // under the engine lock, which engine teardown holds while it destroys them.
    UiThreadRequest m_request{this, UiThreadRequest::Guard::UiLock};
};

// The engine's device state changing sends a trigger on output 0.
class CInstAudioDeviceTrigger : public CInstWithUiRequest<CInstAudioDeviceListener> {
public:
    using CInstWithUiRequest::CInstWithUiRequest;
    void OnAudioStateChanged() override;

protected:
    // After a selection: the view shows it, unless a device may be running.
    void RedrawView();
};

// An index on input 0 selects; with the index linked, the selection is made again on
// attach.
class CInstAudioDeviceIndexSelect : public CInstAudioDeviceTrigger {
public:
    using CInstAudioDeviceTrigger::CInstAudioDeviceTrigger;
    void OnAttach() override;

protected:
    // The index on input 0 (UI thread).
    int ReadIndex();
};

class CInstAudioSelect final : public CInstAudioDeviceIndexSelect {
public:
    using CInstAudioDeviceIndexSelect::CInstAudioDeviceIndexSelect;
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // The selected row in the combined index; -1 with none.
    int R2L_GetInt(CallId id, int16_t output) override;

protected:
    void RunUiRequest() override;
};

class CInstDSInSelect final : public CInstAudioDeviceIndexSelect {
public:
    using CInstAudioDeviceIndexSelect::CInstAudioDeviceIndexSelect;
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int R2L_GetInt(CallId id, int16_t output) override;

protected:
    void RunUiRequest() override;
};

class CInstASIOPanel final : public CInstAudioDeviceTrigger {
public:
    using CInstAudioDeviceTrigger::CInstAudioDeviceTrigger;
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // Whether an ASIO end point has a driver selected.
    bool R2L_GetBoolean(CallId id, int16_t output) override;

protected:
    void RunUiRequest() override;
};

class CInstClearAudio final : public CInstWithUiRequest<CInst> {
public:
    using CInstWithUiRequest::CInstWithUiRequest;
    CString GetTypeName() override;
    CString GetTypeDescription() override;

protected:
    void RunUiRequest() override;
};
