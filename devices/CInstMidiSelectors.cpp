/*
 * Keeps two option lists in step with the MIDI devices the engine has opened for them. Selecting
 * opens the device first and marks the row only on success; deselecting clears the row first and
 * closes the device afterwards. Incoming messages reach the input selector as a listener and leave
 * on output 0, while the output selector sends each message it receives to its selected devices.
 * Leaving the engine releases the devices, and joining it reopens the stored selection.
 */
#include "devices/CInstMidiSelectors.h"

#include "devices/MidiOutputEvents.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/EngineServices.h"
#include "platform/mfc/CArchive.h"

// ---- MIDI Input Selector -------------------------------------------------------------------

CInstMidiInputSelector::CInstMidiInputSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                               int16_t y)
    : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = false, .rowsOnLeft = true}),
      IMidiInputListener(synth)
{
    if (IEngineServices* engine = Engine())
        engine->GetMidiInDeviceList(m_options);
    // Registered last, once the option list is filled, so a callback finds the rows in place.
    IMidiInputListener::Register();
}

CInstMidiInputSelector::~CInstMidiInputSelector()
{
    // Listening stops before the devices are released, so no message is delivered to a component
    // that is going away. The steps of Unregister are repeated here for a component destroyed
    // without it.
    IMidiInputListener::Unregister();
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiInDevices(this);
}

void CInstMidiInputSelector::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadSelection(ar, fileVersion, Engine() != nullptr);
}

void CInstMidiInputSelector::Unregister()
{
    IMidiInputListener::Unregister();
    // Releases by owner, without deselecting rows: Register needs the selection to know what to
    // reopen.
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiInDevices(this);
    CInstOptionSelector::Unregister();
}

void CInstMidiInputSelector::Register()
{
    CInstOptionSelector::Register();
    // The base class has to join first, since opening a device needs the engine. Listening resumes
    // last, the reverse of Unregister.
    ReopenStoredSelection();
    IMidiInputListener::Register();
}

void CInstMidiInputSelector::SelectOption(int index, bool byUser)
{
    IEngineServices* engine = Engine();
    // If the device can't be opened the row stays unselected, so a selected row stands for a
    // device this component holds.
    if (engine && engine->OpenMidiInDevice(index, this))
        CInstOptionSelector::SelectOption(index, byUser);
}

void CInstMidiInputSelector::DeselectOption(int index)
{
    // The row is cleared before the close. Should closing lead to OnMidiInDeviceClosed, that call
    // finds the row unselected and stops there.
    CInstOptionSelector::DeselectOption(index);
    if (IEngineServices* engine = Engine())
        engine->CloseMidiInDevice(index, this);
}

bool CInstMidiInputSelector::IsOptionBlocked(int index)
{
    IEngineServices* engine = Engine();
    // Without an engine no device can be opened, so every row counts as blocked.
    return !engine || !engine->IsMidiInDeviceFree(index);
}

void CInstMidiInputSelector::OnMidiIn(CMidiMessage* message)
{
    if (message)
        PostMidiOnOutput(*this, 0, *message);
}

void CInstMidiInputSelector::OpenMidiInDevice(int index)
{
    // A row already selected here is skipped, so its device isn't opened a second time. False
    // marks the choice as not made by the user.
    if (!IsOptionSelected(index) && !IsOptionBlocked(index))
        SelectOption(index, false);
}

void CInstMidiInputSelector::OnMidiInDeviceClosed(int index)
{
    if (IsOptionSelected(index))
        DeselectOption(index);
}

// ---- MIDI Output Selector ------------------------------------------------------------------

CInstMidiOutputSelector::CInstMidiOutputSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                 int16_t y)
    : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = false, .rowsOnLeft = false}),
      IMidiOutputListener(synth)
{
    if (IEngineServices* engine = Engine())
        engine->GetMidiOutDeviceList(m_options);
    IMidiOutputListener::Register();
}

CInstMidiOutputSelector::~CInstMidiOutputSelector()
{
    // The same order as in the input selector: stop listening, then release the devices.
    IMidiOutputListener::Unregister();
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiOutDevices(this);
}

void CInstMidiOutputSelector::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadSelection(ar, fileVersion, Engine() != nullptr);
}

void CInstMidiOutputSelector::Unregister()
{
    IMidiOutputListener::Unregister();
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiOutDevices(this);
    CInstOptionSelector::Unregister();
}

void CInstMidiOutputSelector::Register()
{
    CInstOptionSelector::Register();
    ReopenStoredSelection();
    IMidiOutputListener::Register();
}

void CInstMidiOutputSelector::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    IEngineServices* engine = Engine();
    if (!engine || !message)
        return;
    // With nothing selected the loop is empty and the message is dropped.
    for (const int index : SelectedSet())
        engine->SendMidiOut(index, *message);
}

void CInstMidiOutputSelector::SelectOption(int index, bool byUser)
{
    IEngineServices* engine = Engine();
    // The row is marked only after a successful open, because L2R_Midi sends to every selected row
    // without checking it again.
    if (engine && engine->OpenMidiOutDevice(index, this))
        CInstOptionSelector::SelectOption(index, byUser);
}

void CInstMidiOutputSelector::DeselectOption(int index)
{
    // Clearing the row first also takes the device out of L2R_Midi's loop before it is closed.
    CInstOptionSelector::DeselectOption(index);
    if (IEngineServices* engine = Engine())
        engine->CloseMidiOutDevice(index, this);
}

bool CInstMidiOutputSelector::IsOptionBlocked(int index)
{
    IEngineServices* engine = Engine();
    return !engine || !engine->IsMidiOutDeviceFree(index);
}

void CInstMidiOutputSelector::OpenMidiOutDevice(int index)
{
    if (!IsOptionSelected(index) && !IsOptionBlocked(index))
        SelectOption(index, false);
}

void CInstMidiOutputSelector::OnMidiOutDeviceClosed(int index)
{
    // This check ends the round trip when the close was started by DeselectOption itself.
    if (IsOptionSelected(index))
        DeselectOption(index);
}
