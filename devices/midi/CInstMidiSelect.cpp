/*
 * Ties a component to at most one of the engine's MIDI input or output entries. Attaching, index
 * triggers and Register all lead to the open method, which gives back the old entry, tries the new
 * one, stores the result in m_selected and fires the outputs. A closed device takes the selection
 * back to -1. Incoming messages leave through the scheduler, while outgoing ones go straight to
 * the engine.
 */
#include "devices/midi/CInstMidiSelect.h"

#include "devices/midi/MidiOutputEvents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CArchive.h"

namespace {

void Fire(CInst& component, int output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

// The index input's value: -1 while it has no link.
int ReadIndex(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    // An unlinked input must not read as 0, since that would open the first entry.
    if (!in || in->GetLinkCount() == 0)
        return -1;
    return in->R2L_GetInt(id);
}

struct Selection {
    int index;
    bool failed;
};

// What a select component shows after asking for entry index: -1 when the index is out
// of the entries (not a failure) or the open failed. Its old entries were given back.
template <class Open>
Selection SelectEntry(int index, int count, Open open)
{
    // The range is tested before open is called. With 3 entries, index 3 gives -1 without a
    // failure, while index 2 refused by the engine gives -1 with one.
    if (index < 0 || index >= count)
        return {-1, false};
    if (open(index))
        return {index, false};
    return {-1, true};
}

} // namespace

void SkipMidiSelectBody(CArchive& ar, int16_t fileVersion)
{
    // File versions 13 to 146 hold three 32-bit values here. They are read and dropped so that the
    // archive stands at whatever follows; other versions have nothing to skip.
    if (fileVersion < 13 || fileVersion > 146)
        return;
    for (int i = 0; i < 3; ++i) {
        int32_t unused = 0;
        ar >> unused;
    }
}

// ---- MIDI In Select ------------------------------------------------------------------------

CInstMidiInSelect::CInstMidiInSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), IMidiInputListener(synth)
{
    // Index -1 opens nothing: with an engine it sets m_selected to -1 and fires output 1. Without
    // an engine it does nothing.
    OpenMidiInDevice(-1);
    IMidiInputListener::Register();
}

CInstMidiInSelect::~CInstMidiInSelect()
{
    IMidiInputListener::Unregister();
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiInDevices(this);
}

void CInstMidiInSelect::OnAttach()
{
    CInst::OnAttach();
    // Treats attaching as a trigger, so the value at the index input decides which entry is
    // opened.
    if (Engine())
        L2R_TriggerId(NextTriggerId(), 0);
}

void CInstMidiInSelect::L2R_TriggerId(CallId id, int16_t)
{
    OpenMidiInDevice(ReadIndex(*this, 0, id));
}

int CInstMidiInSelect::R2L_GetInt(CallId, int16_t output)
{
    return output == 1 ? m_selected.load() : 0;
}

void CInstMidiInSelect::LoadBin(CArchive& ar, int16_t fileVersion)
{
    SkipMidiSelectBody(ar, fileVersion);
}

void CInstMidiInSelect::Unregister()
{
    IMidiInputListener::Unregister();
    // The entry is given back but m_selected keeps its index, from which Register reopens it.
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiInDevices(this);
    CInst::Unregister();
}

void CInstMidiInSelect::Register()
{
    CInst::Register();
    // The entry may have been taken or have vanished in the meantime; m_selected then falls to -1,
    // and a refused open also fires output 2.
    OpenMidiInDevice(m_selected);
    IMidiInputListener::Register();
}

void CInstMidiInSelect::OnMidiIn(CMidiMessage* message)
{
    if (message)
        PostMidiOnOutput(*this, 0, *message);
}

// Output 1 fires after every attempt, even when the index stays the same; output 2 follows only on
// a failure.
void CInstMidiInSelect::Show(bool failed, CallId id)
{
    Fire(*this, 1, id);
    if (failed)
        Fire(*this, 2, id);
}

void CInstMidiInSelect::OpenMidiInDevice(int index)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const CallId id = NextTriggerId();
    // The old entry goes back before the new index is checked, so an index out of range or a
    // refused open leaves the component with none. Choosing the same entry again releases and
    // reopens it.
    engine->ReleaseMidiInDevices(this);
    const Selection selection = SelectEntry(index, engine->GetMidiInDeviceCount(),
                                            [&](int entry) { return engine->OpenMidiInDevice(entry, this); });
    // Stored before Show, because receivers pull the index while the trigger runs.
    m_selected = selection.index;
    Show(selection.failed, id);
}

void CInstMidiInSelect::OnMidiInDeviceClosed(int index)
{
    IEngineServices* engine = Engine();
    // The engine's answer decides whether the closed entry concerned this component; on false the
    // selection stays.
    if (!engine || !engine->CloseMidiInDevice(index, this))
        return;
    m_selected = -1;
    // Losing the device counts as a failure, so both outputs fire.
    Show(true, NextTriggerId());
}

// ---- MIDI Out Select -----------------------------------------------------------------------

CInstMidiOutSelect::CInstMidiOutSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), IMidiOutputListener(synth)
{
    OpenMidiOutDevice(-1);
    IMidiOutputListener::Register();
}

CInstMidiOutSelect::~CInstMidiOutSelect()
{
    IMidiOutputListener::Unregister();
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiOutDevices(this);
}

void CInstMidiOutSelect::OnAttach()
{
    CInst::OnAttach();
    // Input 1 is the index here, and L2R_TriggerId ignores triggers at other inputs.
    if (Engine())
        L2R_TriggerId(NextTriggerId(), 1);
}

void CInstMidiOutSelect::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 1)
        OpenMidiOutDevice(ReadIndex(*this, 1, id));
}

void CInstMidiOutSelect::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    IEngineServices* engine = Engine();
    // Loaded once, so the test and the send use the same index even if the selection changes in
    // between. While it is -1, messages are dropped.
    const int selected = m_selected.load();
    if (engine && message && selected >= 0)
        engine->SendMidiOut(selected, *message);
}

int CInstMidiOutSelect::R2L_GetInt(CallId, int16_t output)
{
    return output == 0 ? m_selected.load() : 0;
}

void CInstMidiOutSelect::LoadBin(CArchive& ar, int16_t fileVersion)
{
    SkipMidiSelectBody(ar, fileVersion);
}

void CInstMidiOutSelect::Unregister()
{
    IMidiOutputListener::Unregister();
    // As with the input side, m_selected survives the release so that Register can reopen the
    // entry.
    if (IEngineServices* engine = Engine())
        engine->ReleaseMidiOutDevices(this);
    CInst::Unregister();
}

void CInstMidiOutSelect::Register()
{
    CInst::Register();
    OpenMidiOutDevice(m_selected);
    IMidiOutputListener::Register();
}

// This component has no MIDI output, so its outputs sit one lower than those of the input side:
// the index at 0, the failure at 1.
void CInstMidiOutSelect::Show(bool failed, CallId id)
{
    Fire(*this, 0, id);
    if (failed)
        Fire(*this, 1, id);
}

void CInstMidiOutSelect::OpenMidiOutDevice(int index)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const CallId id = NextTriggerId();
    // Released first for the same reason as in OpenMidiInDevice: whatever happens next, the old
    // entry is no longer held.
    engine->ReleaseMidiOutDevices(this);
    const Selection selection = SelectEntry(index, engine->GetMidiOutDeviceCount(),
                                            [&](int entry) { return engine->OpenMidiOutDevice(entry, this); });
    m_selected = selection.index;
    Show(selection.failed, id);
}

void CInstMidiOutSelect::OnMidiOutDeviceClosed(int index)
{
    IEngineServices* engine = Engine();
    // Only a close that the engine confirms for this component clears the selection and reports
    // the failure.
    if (!engine || !engine->CloseMidiOutDevice(index, this))
        return;
    m_selected = -1;
    Show(true, NextTriggerId());
}
