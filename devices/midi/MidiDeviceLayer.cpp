/*
 * Holds the process's open MIDI devices in numbered slots and puts them behind the operations the
 * engine calls. A call goes through Layer() to one slot, whose lock is held while its device is
 * opened, used or destroyed. The back end and the port lists are made at first use under a
 * separate setup lock. Opening a device takes that setup lock while already holding a slot lock,
 * so code holding the setup lock must not take a slot lock. Exceptions from opening or sending end
 * here: the caller gets false, and a failed send also posts a message box.
 */
#include "devices/midi/MidiDeviceLayer.h"

#include "devices/midi/CMIDIInDevice.h"
#include "devices/midi/CMIDIOutDevice.h"
#include "devices/midi/RtMidiBackend.h"
#include "engine/synth/MidiDeviceOperations.h"
#include "platform/mfc/Cp1252.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The box of a failed send: at most one waits on the UI thread per slot, and posting it
// neither allocates nor waits (sends may come from the audio thread).
class SendFailureBox final : public UiThreadSignal {
public:
    void Post(const char* text)
    {
        // The exchange lets one caller claim the text buffer. While a box is waiting, later
        // failures return here, so their texts are lost and the first one is shown.
        if (m_pending.exchange(true))
            return;
        std::strncpy(m_text, text, sizeof m_text - 1);
        // strncpy writes no terminator when the text fills the room, so a text of 300 characters
        // is cut to 255 and ended here.
        m_text[sizeof m_text - 1] = 0;
        PostToUiThread(*this);
    }
    void OnUiThreadSignal() override
    {
        // The text is copied before the flag is cleared, because from then on another thread may
        // overwrite m_text. Clearing it before the box opens lets a new failure queue up while
        // this box is still on screen.
        const std::string text = m_text;
        m_pending = false;
        AfxMessageBox(text.c_str());
    }

private:
    std::atomic<bool> m_pending{false};
    char m_text[256] = {};
};

struct InputSlot {
    std::mutex lock;
    std::unique_ptr<CMIDIInDevice> device;
};

// The failure box belongs to the slot and not to the device, so a signal already posted still has
// its object after the device is reset.
struct OutputSlot {
    std::mutex lock;
    std::unique_ptr<CMIDIOutDevice> device;
    SendFailureBox failureBox;
};

class MidiDeviceLayer {
public:
    int InputCount() { return int(Ports().inputs.size()); }
    int OutputCount() { return int(Ports().outputs.size()); }
    CString InputName(int index) { return NameOf(Ports().inputs, index); }
    CString OutputName(int index) { return NameOf(Ports().outputs, index); }

    bool OpenInput(IMIDIInReceiver* receiver, int index)
    {
        // The port count is asked last, so a negative or too large index is refused without
        // touching the back end.
        if (index < 0 || index >= kMidiDeviceSlots || index >= InputCount())
            return false;
        InputSlot& slot = m_inputs[index];
        std::lock_guard<std::mutex> lock(slot.lock);
        try {
            if (!slot.device)
                slot.device = std::make_unique<CMIDIInDevice>(index);
            // The receiver is set before the port opens and recording starts. An already filled
            // slot keeps its device object and goes through the same three steps again.
            slot.device->SetReceiver(receiver);
            slot.device->Open(Backend(), Ports().inputs[size_t(index)]);
            slot.device->StartRecording();
            return true;
        } catch (...) {
            // A failure at any step empties the slot, even if its device was open before this
            // call. The next open then starts with a new device.
            slot.device.reset();
            return false;
        }
    }

    bool OpenOutput(int index)
    {
        if (index < 0 || index >= kMidiDeviceSlots || index >= OutputCount())
            return false;
        OutputSlot& slot = m_outputs[index];
        std::lock_guard<std::mutex> lock(slot.lock);
        try {
            if (!slot.device)
                slot.device = std::make_unique<CMIDIOutDevice>();
            slot.device->Open(Backend(), Ports().outputs[size_t(index)]);
            return true;
        } catch (...) {
            // As with inputs, a failed open leaves an empty slot, and Send then returns false for
            // it without showing a box.
            slot.device.reset();
            return false;
        }
    }

    bool Send(int index, const CMidiMessage& message)
    {
        if (index < 0 || index >= kMidiDeviceSlots)
            return false;
        OutputSlot& slot = m_outputs[index];
        try {
            // The lock is taken inside the try block, so it is released before a handler runs and
            // posting the failure does not hold up other users of the slot.
            std::lock_guard<std::mutex> lock(slot.lock);
            if (!slot.device)
                return false;
            slot.device->SendMsg(message);
            return true;
        } catch (const std::exception& e) {
            slot.failureBox.Post(e.what());
        } catch (...) {
            slot.failureBox.Post("The MIDI message could not be sent.");
        }
        return false;
    }

    void RemoveReceiver(IMIDIInReceiver* receiver)
    {
        // Every input slot is visited, since the same receiver may have been given to several of
        // them.
        for (InputSlot& slot : m_inputs) {
            std::lock_guard<std::mutex> lock(slot.lock);
            if (slot.device)
                slot.device->RemoveReceiver(receiver);
        }
    }

    uint64_t DropCount(int index)
    {
        if (index < 0 || index >= kMidiDeviceSlots)
            return 0;
        std::lock_guard<std::mutex> lock(m_inputs[index].lock);
        return m_inputs[index].device ? m_inputs[index].device->DroppedCount() : 0;
    }

    // Takes one slot lock at a time, so a send or open in progress finishes before its device is
    // destroyed. Slots already passed can be opened again meanwhile.
    void CloseAll()
    {
        for (InputSlot& slot : m_inputs) {
            std::lock_guard<std::mutex> lock(slot.lock);
            slot.device.reset();
        }
        for (OutputSlot& slot : m_outputs) {
            std::lock_guard<std::mutex> lock(slot.lock);
            slot.device.reset();
        }
    }

    void Reset(std::unique_ptr<IMidiBackend> backend)
    {
        // Devices are closed before the back end they were opened through is replaced. This must
        // also stay ahead of the setup lock: an open holds its slot lock while waiting for the
        // setup lock, so the reverse order here could deadlock.
        CloseAll();
        std::lock_guard<std::mutex> lock(m_setupLock);
        m_backend = std::move(backend);
        m_portsTaken = false;
        m_ports = {};
    }

private:
    struct PortNames {
        std::vector<std::string> inputs;
        std::vector<std::string> outputs;
    };

    static CString NameOf(const std::vector<std::string>& names, int index)
    {
        if (index < 0 || size_t(index) >= names.size())
            return CString();
        return Utf8ToCString(names[size_t(index)]);
    }

    IMidiBackend& Backend()
    {
        std::lock_guard<std::mutex> lock(m_setupLock);
        return BackendLocked();
    }

    // For callers that already hold m_setupLock, such as Ports(): the mutex is not recursive, so
    // calling Backend() from there would lock it twice.
    IMidiBackend& BackendLocked()
    {
        if (!m_backend)
            m_backend = MakeRtMidiBackend(MidiPortSystem::AlsaSequencer);
        return *m_backend;
    }

    // The ports at first use, kept from then on (at most one slot's worth each).
    const PortNames& Ports()
    {
        std::lock_guard<std::mutex> lock(m_setupLock);
        // A flag and not an empty list marks the first use, so a system without ports is asked
        // once and not at every call.
        if (!m_portsTaken) {
            m_ports.inputs = BackendLocked().InputPortNames();
            m_ports.outputs = BackendLocked().OutputPortNames();
            if (m_ports.inputs.size() > size_t(kMidiDeviceSlots))
                m_ports.inputs.resize(kMidiDeviceSlots);
            if (m_ports.outputs.size() > size_t(kMidiDeviceSlots))
                m_ports.outputs.resize(kMidiDeviceSlots);
            m_portsTaken = true;
        }
        return m_ports;
    }

    std::mutex m_setupLock; // the back end and the ports seen at first use
    std::unique_ptr<IMidiBackend> m_backend;
    bool m_portsTaken = false;
    PortNames m_ports;
    InputSlot m_inputs[kMidiDeviceSlots];
    OutputSlot m_outputs[kMidiDeviceSlots];
};

void CloseAllAtExit();

MidiDeviceLayer& Layer()
{
    // Never destroyed: delivery threads and UI-thread boxes may still refer to it while the
    // process ends; the exit handler closes every device before static destruction.
    static MidiDeviceLayer* layer = [] {
        auto* made = new MidiDeviceLayer;
        // Registered inside the initialiser, so it happens once, and only in a process that has
        // used the layer.
        std::atexit(&CloseAllAtExit);
        return made;
    }();
    return *layer;
}

void CloseAllAtExit()
{
    Layer().CloseAll();
}

} // namespace

void InstallMidiDevices()
{
    // Each entry looks up the layer when it is called, so installing the operations neither
    // creates the layer nor asks for ports.
    MidiDeviceOperations operations;
    operations.inputCount = [] { return Layer().InputCount(); };
    operations.outputCount = [] { return Layer().OutputCount(); };
    operations.inputName = [](int index) { return Layer().InputName(index); };
    operations.outputName = [](int index) { return Layer().OutputName(index); };
    operations.openInput = [](IMIDIInReceiver* receiver, int index) { return Layer().OpenInput(receiver, index); };
    operations.openOutput = [](int index) { return Layer().OpenOutput(index); };
    operations.send = [](int index, const CMidiMessage& message) { return Layer().Send(index, message); };
    operations.removeReceiver = [](IMIDIInReceiver* receiver) { Layer().RemoveReceiver(receiver); };
    InstallMidiDeviceOperations(operations);
}

void MidiDevices_ResetForTests(std::unique_ptr<IMidiBackend> backend)
{
    Layer().Reset(std::move(backend));
}

uint64_t MidiDevices_InputDropCount(int index)
{
    return Layer().DropCount(index);
}
