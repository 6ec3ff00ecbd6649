/*
 * Ties an option list to the engine's MIDI tables, so that a selected option stands for an entry
 * opened under this component's listener. The shared template handles selecting, joining and
 * leaving, while the two entry structs route its calls to the input or the output half of the
 * engine services. Selection goes through SelectOption and DeselectOption whether a user or the
 * engine asks, which keeps list and table in step. Messages then pass from an opened input to
 * output 0, or from the MIDI input to the entries owned.
 */
#include "devices/midi/CInstMidiSelectors.h"

#include "devices/midi/MidiOutputEvents.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CArchive.h"

// ---- The two tables ------------------------------------------------------------------------

void MidiInputEntries::List(IEngineServices& engine, std::vector<CString>& names)
{
    engine.GetMidiInDeviceList(names);
}
bool MidiInputEntries::IsFree(IEngineServices& engine, int index)
{
    return engine.IsMidiInDeviceFree(index);
}
bool MidiInputEntries::Open(IEngineServices& engine, int index, Listener* owner)
{
    return engine.OpenMidiInDevice(index, owner);
}
void MidiInputEntries::Close(IEngineServices& engine, int index, Listener* owner)
{
    engine.CloseMidiInDevice(index, owner);
}
void MidiInputEntries::Release(IEngineServices& engine, Listener* owner)
{
    engine.ReleaseMidiInDevices(owner);
}

void MidiOutputEntries::List(IEngineServices& engine, std::vector<CString>& names)
{
    engine.GetMidiOutDeviceList(names);
}
bool MidiOutputEntries::IsFree(IEngineServices& engine, int index)
{
    return engine.IsMidiOutDeviceFree(index);
}
bool MidiOutputEntries::Open(IEngineServices& engine, int index, Listener* owner)
{
    return engine.OpenMidiOutDevice(index, owner);
}
void MidiOutputEntries::Close(IEngineServices& engine, int index, Listener* owner)
{
    engine.CloseMidiOutDevice(index, owner);
}
void MidiOutputEntries::Release(IEngineServices& engine, Listener* owner)
{
    engine.ReleaseMidiOutDevices(owner);
}

// ---- Both selectors ------------------------------------------------------------------------

template <class Entries>
CInstMidiSelectorBase<Entries>::CInstMidiSelectorBase(int typeId, CSynth* synth, CInstCustom* parent,
                                                      int16_t x, int16_t y)
    : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = false, .rowsOnLeft = Entries::kRowsOnLeft}),
      Entries::Listener(synth)
{
    // Without an engine there is nothing to list, and the options stay as the base constructor
    // left them.
    if (IEngineServices* engine = Engine())
        Entries::List(*engine, m_options);
    // Registered last, so an engine call that selects an entry finds the options already listed.
    Entries::Listener::Register();
}

template <class Entries>
CInstMidiSelectorBase<Entries>::~CInstMidiSelectorBase()
{
    // The listener leaves before the entries are released, so the release is not reported back to
    // a component being taken down.
    Entries::Listener::Unregister();
    if (IEngineServices* engine = Engine())
        Entries::Release(*engine, this);
}

template <class Entries>
void CInstMidiSelectorBase<Entries>::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadSelection(ar, fileVersion, Engine() != nullptr);
}

template <class Entries>
void CInstMidiSelectorBase<Entries>::Unregister()
{
    // The reverse of Register: listener, then entries, then the base, which leaves the engine only
    // after Engine() has been used for the release.
    Entries::Listener::Unregister();
    if (IEngineServices* engine = Engine())
        Entries::Release(*engine, this);
    CInstOptionSelector::Unregister();
}

template <class Entries>
void CInstMidiSelectorBase<Entries>::Register()
{
    // The base joins first because reopening needs the engine; the listener follows once the
    // stored selection has been tried.
    CInstOptionSelector::Register();
    ReopenStoredSelection();
    Entries::Listener::Register();
}

template <class Entries>
void CInstMidiSelectorBase<Entries>::SelectOption(int index, bool byUser)
{
    // The entry is opened before the option is marked, so a refused open leaves the selection
    // unchanged. Without an engine the call does nothing.
    IEngineServices* engine = Engine();
    if (engine && Entries::Open(*engine, index, this))
        CInstOptionSelector::SelectOption(index, byUser);
}

template <class Entries>
void CInstMidiSelectorBase<Entries>::DeselectOption(int index)
{
    // Unmarked before the entry is closed: a close notice arriving during the call then finds the
    // option unselected, and DeselectEntry stops there.
    CInstOptionSelector::DeselectOption(index);
    if (IEngineServices* engine = Engine())
        Entries::Close(*engine, index, this);
}

template <class Entries>
bool CInstMidiSelectorBase<Entries>::IsOptionBlocked(int index)
{
    IEngineServices* engine = Engine();
    // Without an engine every option counts as blocked.
    return !engine || !Entries::IsFree(*engine, index);
}

template <class Entries>
void CInstMidiSelectorBase<Entries>::SelectEntry(int index)
{
    // SelectOption still has the last word, since the entry may fail to open even after this test;
    // false marks the choice as not made by the user.
    if (!IsOptionSelected(index) && !IsOptionBlocked(index))
        SelectOption(index, false);
}

template <class Entries>
void CInstMidiSelectorBase<Entries>::DeselectEntry(int index)
{
    if (IsOptionSelected(index))
        DeselectOption(index);
}

// The template's member bodies are in this source file, so both forms are instantiated here for
// other files to link against.
template class CInstMidiSelectorBase<MidiInputEntries>;
template class CInstMidiSelectorBase<MidiOutputEntries>;

// ---- What each adds ------------------------------------------------------------------------

void CInstMidiInputSelector::OnMidiIn(CMidiMessage* message)
{
    if (message)
        PostMidiOnOutput(*this, 0, *message);
}

void CInstMidiOutputSelector::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    // The engine's tables, not the selection, which clicks change on the UI thread.
    if (IEngineServices* engine = Engine(); engine && message)
        engine->SendMidiOutToOwned(this, *message);
}
