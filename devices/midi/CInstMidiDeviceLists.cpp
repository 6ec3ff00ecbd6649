/*
 * Presents the engine's MIDI entries as a count, a list of names and a list of free flags. The
 * names are read once per process and shared by the components of one direction, while each
 * component holds its own flags and compares them with the engine at every device change. The
 * count is asked of the engine at each pull, so it can differ from the number of names.
 */
#include "devices/midi/CInstMidiDeviceLists.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

#include <mutex>

namespace {

// The names of the first list component with an engine: kept, never refreshed. Filled on
// the UI thread; the lock keeps two engines' first components apart.
struct ProcessNameList {
    std::mutex lock;
    bool filled = false;
    std::vector<CString> names;
};

ProcessNameList& NameList(bool inputs)
{
    static ProcessNameList* lists = new ProcessNameList[2]; // used until exit
    // Entry 0 holds the input names, entry 1 the output names. The array is not freed, so pointers
    // into it that R2L_GetStringArray gave out stay valid.
    return lists[inputs ? 0 : 1];
}

void FillNameList(IEngineServices& engine, bool inputs)
{
    ProcessNameList& list = NameList(inputs);
    std::lock_guard<std::mutex> lock(list.lock);
    // A flag rather than a test for empty names, so that a machine without devices also counts as
    // read.
    if (list.filled)
        return;
    if (inputs)
        engine.GetMidiInDeviceList(list.names);
    else
        engine.GetMidiOutDeviceList(list.names);
    list.filled = true;
}

} // namespace

CInstMidiDeviceListBase::CInstMidiDeviceListBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                 int16_t y, bool inputs)
    : CInst(typeId, synth, parent, x, y), m_inputs(inputs)
{
    // Without an engine the shared list stays unfilled for a later component to fill. Computing
    // the flags here gives RefreshFlags a state to compare with.
    if (IEngineServices* engine = Engine()) {
        FillNameList(*engine, inputs);
        ComputeFlags();
    }
}

bool CInstMidiDeviceListBase::ComputeFlags()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return false;
    const int count = m_inputs ? engine->GetMidiInDeviceCount() : engine->GetMidiOutDeviceCount();
    bool changed = false;
    // A new size counts as a change by itself. Growing from 2 to 3 entries appends a 0 (not free),
    // which the loop then sets to 1 if the engine reports the entry free.
    if (int(m_free.size()) != count) {
        m_free.resize(size_t(count));
        changed = true;
    }
    for (int i = 0; i < count; ++i) {
        const int free = (m_inputs ? engine->IsMidiInDeviceFree(i) : engine->IsMidiOutDeviceFree(i)) ? 1 : 0;
        if (m_free[size_t(i)] != free) {
            m_free[size_t(i)] = free;
            changed = true;
        }
    }
    return changed;
}

void CInstMidiDeviceListBase::RefreshFlags()
{
    if (ComputeFlags())
        if (CConnectorOut* out = GetOutputConnector(2))
            out->L2R_TriggerId(NextTriggerId());
}

void CInstMidiDeviceListBase::OnAttach()
{
    CInst::OnAttach();
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < 3; ++output)
        if (CConnectorOut* out = GetOutputConnector(output))
            out->L2R_TriggerId(id);
}

int CInstMidiDeviceListBase::R2L_GetInt(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return 0;
    return m_inputs ? engine->GetMidiInDeviceCount() : engine->GetMidiOutDeviceCount();
}

std::vector<int>* CInstMidiDeviceListBase::R2L_GetIntArray(CallId, int16_t output)
{
    // Points at the member itself, so a later ComputeFlags changes what the receiver sees through
    // it.
    return output == 2 ? &m_free : nullptr;
}

std::vector<CString>* CInstMidiDeviceListBase::R2L_GetStringArray(CallId, int16_t output)
{
    return output == 1 ? &NameList(m_inputs).names : nullptr;
}

CInstMidiInDevices::CInstMidiInDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstMidiDeviceListBase(typeId, synth, parent, x, y, true), IMidiInputListener(synth)
{
    // The qualified call only starts listening; a plain Register() would name this class's
    // override and register the component as well.
    IMidiInputListener::Register();
}

CInstMidiInDevices::~CInstMidiInDevices()
{
    IMidiInputListener::Unregister();
}

void CInstMidiInDevices::Unregister()
{
    // The reverse of Register: listening ends before the component is unregistered and begins
    // again only after it is registered.
    IMidiInputListener::Unregister();
    CInstMidiDeviceListBase::Unregister();
}

void CInstMidiInDevices::Register()
{
    CInstMidiDeviceListBase::Register();
    IMidiInputListener::Register();
}

CInstMidiOutDevices::CInstMidiOutDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstMidiDeviceListBase(typeId, synth, parent, x, y, false), IMidiOutputListener(synth)
{
    IMidiOutputListener::Register();
}

CInstMidiOutDevices::~CInstMidiOutDevices()
{
    IMidiOutputListener::Unregister();
}

void CInstMidiOutDevices::Unregister()
{
    IMidiOutputListener::Unregister();
    CInstMidiDeviceListBase::Unregister();
}

void CInstMidiOutDevices::Register()
{
    CInstMidiDeviceListBase::Register();
    IMidiOutputListener::Register();
}
