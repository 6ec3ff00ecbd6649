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
#include "devices/CInstAudioDeviceListener.h"
#include "engine/events/UiThreadRequest.h"

// A trigger on input 0 asks for RunUiRequest; the engine's device state changing sends
// a trigger on output 0.
class CInstAudioDeviceTrigger : public CInstAudioDeviceListener, protected IUiThreadRequestOwner {
public:
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAudioStateChanged() override;
    void Unregister() override;
    void Register() override;
    void OnRemove() override;
    void OnReinsert() override;

protected:
    CInstAudioDeviceTrigger(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void Ask() { m_request.Ask(); }
    // The index on input 0 (UI thread).
    int ReadIndex();
    // After a selection: the view shows it, unless a device may be running.
    void RedrawView();

private:
    UiThreadRequest m_request{this};
};

class CInstAudioSelect final : public CInstAudioDeviceTrigger {
public:
    CInstAudioSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // The selected row in the combined index; -1 with none.
    int R2L_GetInt(CallId id, int16_t output) override;
    // With its index linked, the selection is made again.
    void OnAttach() override;

protected:
    void RunUiRequest() override;
};

class CInstDSInSelect final : public CInstAudioDeviceTrigger {
public:
    CInstDSInSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void OnAttach() override;

protected:
    void RunUiRequest() override;
};

class CInstASIOPanel final : public CInstAudioDeviceTrigger {
public:
    CInstASIOPanel(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // Whether an ASIO end point has a driver selected.
    bool R2L_GetBoolean(CallId id, int16_t output) override;

protected:
    void RunUiRequest() override;
};

class CInstClearAudio final : public CInst, private IUiThreadRequestOwner {
public:
    using CInst::CInst;
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Unregister() override;
    void Register() override;
    void OnRemove() override;
    void OnReinsert() override;

private:
    void RunUiRequest() override;
    UiThreadRequest m_request{this};
};
