#pragma once
// MIDI Input Selector (144) and MIDI Output Selector (330): option lists of the engine's
// MIDI input or output entries in which any set may be chosen. A selected option owns its
// entry; an entry owned elsewhere (or absent) is blocked. The selection is stored by the
// option list and reopened when the component joins an engine again.
#include "components/shared/selector/CInstOptionSelector.h"
#include "engine/protocol/services/EngineListeners.h"

class IEngineServices;

// The engine's table of one direction, as the selectors use it.
struct MidiInputEntries {
    using Listener = IMidiInputListener;
    static constexpr bool kRowsOnLeft = true;
    static void List(IEngineServices& engine, std::vector<CString>& names);
    static bool IsFree(IEngineServices& engine, int index);
    static bool Open(IEngineServices& engine, int index, Listener* owner);
    static void Close(IEngineServices& engine, int index, Listener* owner);
    static void Release(IEngineServices& engine, Listener* owner);
};

struct MidiOutputEntries {
    using Listener = IMidiOutputListener;
    // The rows leave the left side free for the MIDI input.
    static constexpr bool kRowsOnLeft = false;
    static void List(IEngineServices& engine, std::vector<CString>& names);
    static bool IsFree(IEngineServices& engine, int index);
    static bool Open(IEngineServices& engine, int index, Listener* owner);
    static void Close(IEngineServices& engine, int index, Listener* owner);
    static void Release(IEngineServices& engine, Listener* owner);
};

template <class Entries>
class CInstMidiSelectorBase : public CInstOptionSelector, public Entries::Listener {
public:
    ~CInstMidiSelectorBase() override;

    // Without an engine the stored selection is kept as it is, so a save writes it back.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    // Leaving the engine gives every entry back; joining again reopens the selection.
    void Unregister() override;
    void Register() override;

    // With an engine, an option is selected only when its entry opens for this component.
    void SelectOption(int index, bool byUser) override;
    void DeselectOption(int index) override;
    bool IsOptionBlocked(int index) override;
    CString GetEmptyText() override { return "<no devices>"; }

protected:
    CInstMidiSelectorBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // The engine asks for entry index: selected when neither selected nor blocked.
    void SelectEntry(int index);
    // The engine could not keep entry index: deselected when selected.
    void DeselectEntry(int index);
};

class CInstMidiInputSelector final : public CInstMidiSelectorBase<MidiInputEntries> {
public:
    CInstMidiInputSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstMidiSelectorBase(typeId, synth, parent, x, y)
    {
    }
    // On a port's delivery thread: the message leaves through output 0 from the scheduler.
    void OnMidiIn(CMidiMessage* message) override;
    void OnMidiInDevicesChanged() override { InvalidateOptions(); }
    void OpenMidiInDevice(int index) override { SelectEntry(index); }
    void OnMidiInDeviceClosed(int index) override { DeselectEntry(index); }
};

class CInstMidiOutputSelector final : public CInstMidiSelectorBase<MidiOutputEntries> {
public:
    CInstMidiOutputSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstMidiSelectorBase(typeId, synth, parent, x, y)
    {
    }
    // On the thread delivering the MIDI: every message goes to each entry the component
    // owns (its selected options) in index order.
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    void OnMidiOutDevicesChanged() override { InvalidateOptions(); }
    void OpenMidiOutDevice(int index) override { SelectEntry(index); }
    void OnMidiOutDeviceClosed(int index) override { DeselectEntry(index); }
};
