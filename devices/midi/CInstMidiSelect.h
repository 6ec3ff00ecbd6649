#pragma once
// MIDI In Select (512) and MIDI Out Select (513): a schematic picks one entry of the
// engine's MIDI input or output table by index. The selected index is an output; a failed
// open shows -1 and fires the failed output. The device is chosen again from the index
// input at attach, so nothing is saved.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineListeners.h"

#include <atomic>

class CInstMidiInSelect final : public CInst, public IMidiInputListener {
public:
    CInstMidiInSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiInSelect() override;

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    // Leaving the engine gives every entry back; joining again reopens the stored index.
    void Unregister() override;
    void Register() override;

    // On a port's delivery thread: the message leaves through output 0 from the scheduler.
    void OnMidiIn(CMidiMessage* message) override;
    // Selects entry index (below 0: none).
    void OpenMidiInDevice(int index) override;
    void OnMidiInDeviceClosed(int index) override;

private:
    void Show(bool failed, CallId id);
    // Read by the thread delivering MIDI while triggers change it on theirs.
    std::atomic<int> m_selected{-1};
};

class CInstMidiOutSelect final : public CInst, public IMidiOutputListener {
public:
    CInstMidiOutSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiOutSelect() override;

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void Unregister() override;
    void Register() override;

    void OpenMidiOutDevice(int index) override;
    void OnMidiOutDeviceClosed(int index) override;

private:
    void Show(bool failed, CallId id);
    // Read by the thread delivering MIDI while triggers change it on theirs.
    std::atomic<int> m_selected{-1};
};

// Select bodies of file versions 13 to 146 hold three int32 that nothing reads.
void SkipMidiSelectBody(CArchive& ar, int16_t fileVersion);
