#pragma once
// MIDI Input Selector (144) and MIDI Output Selector (330): option lists of the engine's
// MIDI input or output entries in which any set may be chosen. A selected option owns its
// entry; an entry owned elsewhere (or absent) is blocked. The selection is stored by the
// option list and reopened when the component joins an engine again.
#include "components/gui/CInstOptionSelector.h"
#include "engine/synth/EngineListeners.h"

class CInstMidiInputSelector final : public CInstOptionSelector, public IMidiInputListener {
public:
    CInstMidiInputSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiInputSelector() override;

    // Without an engine the stored selection is kept as it is, so a save writes it back.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void Unregister() override;
    void Register() override;

    void SelectOption(int index, bool byUser) override;
    void DeselectOption(int index) override;
    bool IsOptionBlocked(int index) override;
    CString GetEmptyText() override { return "<no devices>"; }

    // On a port's delivery thread: the message leaves through output 0 from the scheduler.
    void OnMidiIn(CMidiMessage* message) override;
    void OnMidiInDevicesChanged() override { InvalidateOptions(); }
    void OpenMidiInDevice(int index) override;
    void OnMidiInDeviceClosed(int index) override;
};

class CInstMidiOutputSelector final : public CInstOptionSelector, public IMidiOutputListener {
public:
    CInstMidiOutputSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiOutputSelector() override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void Unregister() override;
    void Register() override;
    // Every message goes to each selected entry in index order.
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;

    void SelectOption(int index, bool byUser) override;
    void DeselectOption(int index) override;
    bool IsOptionBlocked(int index) override;
    CString GetEmptyText() override { return "<no devices>"; }

    void OnMidiOutDevicesChanged() override { InvalidateOptions(); }
    void OpenMidiOutDevice(int index) override;
    void OnMidiOutDeviceClosed(int index) override;
};
