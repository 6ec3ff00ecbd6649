#include "engine/synth/CSynth.h"

#include "engine/events/DeferredRedraw.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/synth/MidiDeviceOperations.h"
#include "engine/synth/NavigatorUpdates.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"

#include <array>
#include <vector>

namespace {

constexpr int kHostCallbackMidiOut = 1;

bool IsPluginRunMode(int mode)
{
    return mode == kRunModeVst2 || mode == kRunModeVst3;
}

// The built-in entry 0 of the input table: the computer keyboard, or the host.
const char* BuiltInInputName(int mode)
{
    if (mode == kRunModeEditor || mode == kRunModeExecutable)
        return "PC Keyboard";
    if (mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt)
        return "FL Studio";
    return nullptr;
}

const char* BuiltInOutputName(int mode)
{
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt ? "FL Studio" : nullptr;
}

// The built-in entry 0 when there is one, every other entry empty; answers the count.
int PutBuiltInEntry(MidiDeviceEntry* entries, const char* builtIn)
{
    for (int i = 0; i < kMidiDeviceEntries; ++i)
        entries[i] = MidiDeviceEntry();
    if (!builtIn)
        return 0;
    entries[0].name = CString(builtIn);
    entries[0].present = true;
    return 1;
}

// The ports after the entries from offset on, as many as the table holds; answers the
// count. No entry there has an owner yet: none was in range before.
int AddPortEntries(MidiDeviceEntry* entries, int offset, int portCount, CString (*portName)(int))
{
    const int count = std::min(offset + std::max(portCount, 0), kMidiDeviceEntries);
    for (int i = offset; i < count; ++i) {
        entries[i].name = portName(i - offset);
        entries[i].present = !entries[i].name.IsEmpty();
    }
    return count;
}

void ListNames(const MidiDeviceEntry* entries, int count, std::vector<CString>& names)
{
    names.clear();
    for (int i = 0; i < count; ++i)
        names.push_back(entries[i].present ? entries[i].name : CString("<not available>"));
}

// The piano of the computer keyboard: scan codes of the lower row (notes 48 to 59) and of
// the upper row (60 to 72), as a US keyboard maps the virtual keys.
struct KeyNote {
    unsigned scanCode;
    int note;
};
constexpr KeyNote kKeyboardPiano[] = {
    {44, 48}, {31, 49}, {45, 50}, {32, 51}, {46, 52}, {47, 53}, {34, 54}, {48, 55}, {35, 56},
    {49, 57}, {36, 58}, {50, 59}, {16, 60}, {3, 61},  {17, 62}, {4, 63},  {18, 64}, {19, 65},
    {6, 66},  {20, 67}, {7, 68},  {21, 69}, {8, 70},  {22, 71}, {23, 72},
};

// Scan codes of the virtual keys of digits and letters ('0' .. '9', 'A' .. 'Z').
constexpr unsigned kDigitScanCodes[10] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr unsigned kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool PassesPianoKeyTest(unsigned key)
{
    return key == 50 || key == 51 || (key >= 53 && key <= 75) || key == 77 || key == 78 ||
           (key >= 81 && key <= 90);
}

unsigned ScanCodeOf(unsigned key)
{
    if (key >= '0' && key <= '9')
        return kDigitScanCodes[key - '0'];
    if (key >= 'A' && key <= 'Z')
        return kLetterScanCodes[key - 'A'];
    return 0;
}

// The note of a key of the piano; -1 for every other key.
int KeyboardNote(unsigned key)
{
    if (!PassesPianoKeyTest(key))
        return -1;
    const unsigned scanCode = ScanCodeOf(key);
    for (const KeyNote& entry : kKeyboardPiano)
        if (entry.scanCode == scanCode)
            return entry.note;
    return -1;
}

template <class Listener, class Notify>
void TellListeners(const RegistrationList<Listener>& list, Notify notify)
{
    const std::vector<Listener*> listed = list.Entries();
    for (Listener* listener : listed)
        if (list.Contains(listener))
            notify(listener);
}

} // namespace

// ---- Tables --------------------------------------------------------------------------------

void CSynth::PutBuiltInMidiEntries()
{
    m_midiInCount.store(PutBuiltInEntry(m_midiIns, BuiltInInputName(GetRunMode())));
    m_midiOutCount.store(PutBuiltInEntry(m_midiOuts, BuiltInOutputName(GetRunMode())));
}

void CSynth::TakeMidiPorts()
{
    std::call_once(m_midiPortsTaken, [this] {
        FillMidiInTable();
        FillMidiOutTable();
    });
}

void CSynth::FillMidiInTable()
{
    m_midiInCount.store(AddPortEntries(m_midiIns, MidiInOffset(), MidiDevices_InputCount(), &MidiDevices_InputName));
    NotifyEngineSeam("CSynth::FillMidiInTable", this);
}

void CSynth::FillMidiOutTable()
{
    m_midiOutCount.store(
        AddPortEntries(m_midiOuts, MidiOutOffset(), MidiDevices_OutputCount(), &MidiDevices_OutputName));
    NotifyEngineSeam("CSynth::FillMidiOutTable", this);
}

void CSynth::GetMidiInDeviceList(std::vector<CString>& names)
{
    TakeMidiPorts();
    ListNames(m_midiIns, m_midiInCount, names);
}

void CSynth::GetMidiOutDeviceList(std::vector<CString>& names)
{
    TakeMidiPorts();
    ListNames(m_midiOuts, m_midiOutCount, names);
}

int CSynth::GetMidiInDeviceCount()
{
    TakeMidiPorts();
    return m_midiInCount;
}

int CSynth::GetMidiOutDeviceCount()
{
    TakeMidiPorts();
    return m_midiOutCount;
}

bool CSynth::IsMidiInDeviceFree(int index)
{
    TakeMidiPorts();
    std::lock_guard<std::recursive_mutex> lock(m_midiTableLock);
    return index >= 0 && index < m_midiInCount && !m_midiIns[index].owner && m_midiIns[index].present;
}

bool CSynth::IsMidiOutDeviceFree(int index)
{
    TakeMidiPorts();
    std::lock_guard<std::recursive_mutex> lock(m_midiTableLock);
    return index >= 0 && index < m_midiOutCount && !m_midiOuts[index].owner && m_midiOuts[index].present;
}

// ---- Ownership -----------------------------------------------------------------------------

namespace {

enum class Claim { Owned, Taken, Refused, NeedsPort };

// Whether an entry may go to the listener, and whether a port must be opened first.
Claim ClaimEntry(MidiDeviceEntry* entries, int count, int index, void* listener, bool builtIn)
{
    if (index < 0 || index >= count)
        return Claim::Refused;
    MidiDeviceEntry& entry = entries[index];
    if (entry.owner == listener)
        return Claim::Owned;
    if (entry.owner || !entry.present)
        return Claim::Refused;
    if (index == 0 && builtIn) {
        entry.owner = listener;
        return Claim::Taken;
    }
    return Claim::NeedsPort;
}

// After the port opened: the entry goes to the listener unless another took it meanwhile.
bool TakeOpenedEntry(MidiDeviceEntry& entry, void* listener)
{
    if (entry.owner && entry.owner != listener)
        return false;
    entry.owner = listener;
    return true;
}

// Every entry of the listener loses its owner; whether there was one.
bool ReleaseEntries(MidiDeviceEntry* entries, int count, void* listener)
{
    bool released = false;
    for (int i = 0; i < count; ++i)
        if (entries[i].owner == listener) {
            entries[i].owner = nullptr;
            released = true;
        }
    return released;
}

bool CloseEntry(MidiDeviceEntry* entries, int count, int index, void* listener)
{
    if (index < 0 || index >= count || entries[index].owner != listener)
        return false;
    entries[index].owner = nullptr;
    return true;
}

} // namespace

int CSynth::MidiInOffset() const
{
    return BuiltInInputName(GetRunMode()) ? 1 : 0;
}

int CSynth::MidiOutOffset() const
{
    return BuiltInOutputName(GetRunMode()) ? 1 : 0;
}

void CSynth::TellMidiInListeners()
{
    TellListeners(m_listeners.midiInListeners, [](IMidiInputListener* l) { l->OnMidiInDevicesChanged(); });
}

void CSynth::TellMidiOutListeners()
{
    TellListeners(m_listeners.midiOutListeners, [](IMidiOutputListener* l) { l->OnMidiOutDevicesChanged(); });
}

namespace {

// One table's side of giving an entry to a listener: the claim and the owner change under
// the table lock, the port opens without it (opening waits for the port's delivery, which
// takes that lock). tell() tells the table's listeners of a change.
template <class OpenPort, class Tell>
bool OpenEntry(std::recursive_mutex& tableLock, MidiDeviceEntry* entries, int count, int index, void* listener,
               int offset, OpenPort openPort, Tell tell)
{
    Claim claim;
    {
        std::lock_guard<std::recursive_mutex> lock(tableLock);
        claim = ClaimEntry(entries, count, index, listener, offset == 1);
    }
    if (claim == Claim::Owned)
        return true;
    if (claim == Claim::Refused)
        return false;
    if (claim == Claim::NeedsPort) {
        if (!openPort(index - offset))
            return false;
        std::lock_guard<std::recursive_mutex> lock(tableLock);
        if (!TakeOpenedEntry(entries[index], listener))
            return false;
    }
    tell();
    return true;
}

// Closing or releasing: change is done under the table lock; the listeners hear of it after.
template <class Change, class Tell>
bool ChangeOwnership(std::recursive_mutex& tableLock, Change change, Tell tell)
{
    {
        std::lock_guard<std::recursive_mutex> lock(tableLock);
        if (!change())
            return false;
    }
    tell();
    return true;
}

} // namespace

bool CSynth::OpenMidiInDevice(int index, IMidiInputListener* listener)
{
    TakeMidiPorts();
    return OpenEntry(
        m_midiTableLock, m_midiIns, m_midiInCount, index, listener, MidiInOffset(),
        [this](int port) { return MidiDevices_OpenInput(this, port); }, [this] { TellMidiInListeners(); });
}

bool CSynth::OpenMidiOutDevice(int index, IMidiOutputListener* listener)
{
    TakeMidiPorts();
    return OpenEntry(
        m_midiTableLock, m_midiOuts, m_midiOutCount, index, listener, MidiOutOffset(),
        [](int port) { return MidiDevices_OpenOutput(port); }, [this] { TellMidiOutListeners(); });
}

bool CSynth::CloseMidiInDevice(int index, IMidiInputListener* listener)
{
    return ChangeOwnership(
        m_midiTableLock, [&] { return CloseEntry(m_midiIns, m_midiInCount, index, listener); },
        [this] { TellMidiInListeners(); });
}

bool CSynth::CloseMidiOutDevice(int index, IMidiOutputListener* listener)
{
    return ChangeOwnership(
        m_midiTableLock, [&] { return CloseEntry(m_midiOuts, m_midiOutCount, index, listener); },
        [this] { TellMidiOutListeners(); });
}

bool CSynth::ReleaseMidiInDevices(IMidiInputListener* listener)
{
    return ChangeOwnership(
        m_midiTableLock, [&] { return ReleaseEntries(m_midiIns, m_midiInCount, listener); },
        [this] { TellMidiInListeners(); });
}

bool CSynth::ReleaseMidiOutDevices(IMidiOutputListener* listener)
{
    return ChangeOwnership(
        m_midiTableLock, [&] { return ReleaseEntries(m_midiOuts, m_midiOutCount, listener); },
        [this] { TellMidiOutListeners(); });
}

void CSynth::ReopenMidiDevices()
{
    const int inOffset = MidiInOffset();
    for (int index = inOffset; index < m_midiInCount; ++index) {
        auto* owner = static_cast<IMidiInputListener*>(m_midiIns[index].owner);
        if (owner && !MidiDevices_OpenInput(this, index - inOffset))
            owner->OnMidiInDeviceClosed(index);
    }
    const int outOffset = MidiOutOffset();
    for (int index = outOffset; index < m_midiOutCount; ++index) {
        auto* owner = static_cast<IMidiOutputListener*>(m_midiOuts[index].owner);
        if (owner && !MidiDevices_OpenOutput(index - outOffset))
            owner->OnMidiOutDeviceClosed(index);
    }
}

// ---- Receiving and sending -----------------------------------------------------------------

void CSynth::ReceiveMidi(int device, CMidiMessage* message)
{
    const int index = device + MidiInOffset();
    if (!message || device < 0 || index >= m_midiInCount)
        return;
    DeferredRedrawScope midiDelivery;
    RaisedNavigatorUpdatesScope noPanelRefresh;
    // The reset takes the engine lock: before the table lock, which the audio path's
    // owners never wait for under the engine lock.
    if (message->m_status == 0xB0 && message->m_data1 == 120 && !message->IsSysex())
        ResetDspState();
    std::lock_guard<std::recursive_mutex> lock(m_midiTableLock);
    if (auto* owner = static_cast<IMidiInputListener*>(m_midiIns[index].owner))
        owner->OnMidiIn(message);
}

bool CSynth::SendMidiOut(int index, const CMidiMessage& message)
{
    if (index < 0 || index >= m_midiOutCount)
        return false;
    if (!IsFLStudioRunMode())
        return MidiDevices_Send(index, message);
    if (index > 0)
        return MidiDevices_Send(index - 1, message);
    if (!m_hostCallback || !m_hostCallbackData)
        return false;
    CMidiMessage copy(message);
    m_hostCallback(m_hostCallbackData, kHostCallbackMidiOut, &copy);
    return true;
}

int CSynth::SendMidiOutToOwned(IMidiOutputListener* listener, const CMidiMessage& message)
{
    // The owned entries are read under the table lock and sent to after it: a port's send
    // (or the host's callback) never runs under the lock the delivery threads take.
    std::array<int, kMidiDeviceEntries> owned{};
    size_t count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_midiTableLock);
        for (int index = 0; listener && index < m_midiOutCount; ++index)
            if (m_midiOuts[index].owner == listener)
                owned[count++] = index;
    }
    int sent = 0;
    for (size_t i = 0; i < count; ++i)
        sent += SendMidiOut(owned[i], message) ? 1 : 0;
    return sent;
}

// ---- The computer keyboard -----------------------------------------------------------------

bool CSynth::IsKeyboardMidiOpen()
{
    if (IsPluginRunMode(GetRunMode()))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_midiTableLock);
    return m_midiInCount > 0 && m_midiIns[0].owner != nullptr;
}

void CSynth::ToggleKeyboardMidi()
{
    if (IsPluginRunMode(GetRunMode()) || m_midiInCount == 0)
        return;
    IMidiInputListener* owner = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_midiTableLock);
        owner = static_cast<IMidiInputListener*>(m_midiIns[0].owner);
    }
    if (owner)
        owner->OnMidiInDeviceClosed(0);
    else if (m_topModule)
        m_topModule->GetContents().SelectFirstMidiInput();
}

void CSynth::DeliverKeyboardMidi(int entry)
{
    NotifyEngineSeam("CSynth::DeliverKeyboardMidi", this);
    if (entry == 0)
        ToggleKeyboardMidi();
}

void CSynth::ClearModuleNumbers()
{
    if (m_topModule)
        m_topModule->ClearModuleNumbers();
}

namespace {

// The keyboard's note to the owner of input entry 0, on the channel of the options.
void PlayKeyboardNote(std::recursive_mutex& tableLock, MidiDeviceEntry* entries, int count, int status, int note)
{
    CMidiMessage message;
    message.InitFields(status, GetOptions().pcKeyboardMidiChannel, note, 127);
    DeferredRedrawScope keyDelivery;
    std::lock_guard<std::recursive_mutex> lock(tableLock);
    if (count > 0)
        if (auto* owner = static_cast<IMidiInputListener*>(entries[0].owner))
            owner->OnMidiIn(&message);
}

bool KeyboardIgnoresKeys(int mode)
{
    return (IsPluginRunMode(mode) && GetDeviceSwitch() == 0) || mode == kRunModeFLStudio ||
           mode == kRunModeFLStudioAlt;
}

} // namespace

void CSynth::PlayKeyboardKeyDown(unsigned key)
{
    const int mode = GetRunMode();
    if (key >= 256 || KeyboardIgnoresKeys(mode) || m_keysDown[key])
        return;
    m_keysDown[key] = true;
    const int note = IsPluginRunMode(mode) ? -1 : KeyboardNote(key);
    if (note < 0)
        return;
    PlayKeyboardNote(m_midiTableLock, m_midiIns, m_midiInCount, 0x90, note);
}

void CSynth::PlayKeyboardKeyUp(unsigned key)
{
    const int mode = GetRunMode();
    if (key >= 256 || KeyboardIgnoresKeys(mode) || !m_keysDown[key])
        return;
    m_keysDown[key] = false;
    const int note = IsPluginRunMode(mode) ? -1 : KeyboardNote(key);
    if (note < 0)
        return;
    PlayKeyboardNote(m_midiTableLock, m_midiIns, m_midiInCount, 0x80, note);
}
