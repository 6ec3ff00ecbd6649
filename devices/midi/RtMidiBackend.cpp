#include "devices/midi/RtMidiBackend.h"

#include "platform/win/DebugLog.h"

#include <RtMidi.h>

#include <unistd.h>

namespace {

// JACK's output ring of RtMidi holds 16384 bytes with a length in front; longer SysEx
// vanishes without an error, so the output refuses it instead.
constexpr size_t kJackMaxSysexBytes = 16000;
constexpr size_t kAlsaMaxSysexBytes = 65536;

// The one device of every ALSA sequencer client.
constexpr const char* kAlsaSequencerDevice = "/dev/snd/seq";

RtMidi::Api ApiOf(MidiPortSystem system)
{
    return system == MidiPortSystem::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// Where the sequencer's device is missing, a client of it fails at its construction, and
// both RtMidi and the ALSA library write that into the host's error stream before anything
// could take it: the port system is simply not there, and nothing is asked of it.
bool IsPortSystemThere(MidiPortSystem system)
{
    if (system != MidiPortSystem::AlsaSequencer || ::access(kAlsaSequencerDevice, R_OK | W_OK) == 0)
        return true;
    OutputDebugStringA("MIDI devices: no ALSA sequencer here, so no ports\n");
    return false;
}

std::string OwnClientName()
{
    return "Corvane-" + std::to_string(::getpid());
}

bool IsOwnPort(const std::string& name)
{
    const std::string own = OwnClientName();
    return name.compare(0, own.size(), own) == 0;
}

// What goes wrong in an RtMidi object: without a callback RtMidi writes it into the host's
// error stream. The text goes to our log; a failure (not a warning) waits for the call
// that caused it, which throws it. It outlives the object it is attached to.
class PortErrors {
public:
    template <typename Port>
    void Attach(Port& port)
    {
        port.setErrorCallback(&PortErrors::OnError, this);
    }
    void ThrowIfFailed()
    {
        if (!m_failed)
            return;
        m_failed = false;
        throw MidiBackendError(m_text);
    }

private:
    static void OnError(RtMidiError::Type type, const std::string& text, void* self)
    {
        OutputDebugStringA(("MIDI devices: " + text + "\n").c_str());
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING)
            return;
        auto* errors = static_cast<PortErrors*>(self);
        errors->m_failed = true;
        errors->m_text = text;
    }

    bool m_failed = false;
    std::string m_text;
};

// A client of the port system, its errors taken by errors; throws MidiBackendError when
// it cannot be made.
template <typename Port>
std::unique_ptr<Port> MakeClient(MidiPortSystem system, PortErrors& errors)
{
    try {
        auto port = std::make_unique<Port>(ApiOf(system), OwnClientName());
        errors.Attach(*port);
        return port;
    } catch (const RtMidiError& e) {
        throw MidiBackendError(e.getMessage());
    }
}

template <typename Port>
std::vector<std::string> ListPorts(Port& port)
{
    std::vector<std::string> names;
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        std::string name = port.getPortName(i);
        if (!name.empty() && !IsOwnPort(name))
            names.push_back(std::move(name));
    }
    return names;
}

// The current number of the port of that name; -1 when it has gone.
template <typename Port>
int FindPort(Port& port, const std::string& name)
{
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i)
        if (port.getPortName(i) == name)
            return int(i);
    return -1;
}

class RtMidiInputPort final : public IMidiInputPort {
public:
    RtMidiInputPort(MidiPortSystem system, MidiBytesCallback callback, void* context)
        : m_in(MakeClient<RtMidiIn>(system, m_errors)), m_callback(callback), m_context(context)
    {
    }
    ~RtMidiInputPort() override
    {
        // Closing the client waits for its process thread, so no callback runs after.
        m_in.reset();
    }

    RtMidiIn& Client() { return *m_in; }

    void Start(unsigned number)
    {
        m_in->ignoreTypes(false, false, false);
        m_in->setCallback(&RtMidiInputPort::OnMessage, this);
        m_in->openPort(number, "in");
        m_errors.ThrowIfFailed();
    }

private:
    static void OnMessage(double, std::vector<unsigned char>* message, void* self)
    {
        auto* port = static_cast<RtMidiInputPort*>(self);
        if (message)
            port->m_callback(message->data(), message->size(), port->m_context);
    }

    PortErrors m_errors;
    std::unique_ptr<RtMidiIn> m_in;
    MidiBytesCallback m_callback;
    void* m_context;
};

class RtMidiOutputPort final : public IMidiOutputPort {
public:
    explicit RtMidiOutputPort(MidiPortSystem system)
        : m_out(MakeClient<RtMidiOut>(system, m_errors)),
          m_maxSysex(system == MidiPortSystem::Jack ? kJackMaxSysexBytes : kAlsaMaxSysexBytes)
    {
    }

    RtMidiOut& Client() { return *m_out; }

    void Open(unsigned number)
    {
        m_out->openPort(number, "out");
        m_errors.ThrowIfFailed();
    }

    void Send(const uint8_t* bytes, size_t size) override
    {
        m_out->sendMessage(bytes, size);
        m_errors.ThrowIfFailed();
    }
    size_t MaxSysexBytes() const override { return m_maxSysex; }

private:
    PortErrors m_errors;
    std::unique_ptr<RtMidiOut> m_out;
    size_t m_maxSysex;
};

// The names of the ports of one direction, through a short-lived client.
template <typename Port>
std::vector<std::string> PortNames(MidiPortSystem system)
{
    if (!IsPortSystemThere(system))
        return {};
    try {
        PortErrors errors;
        const std::unique_ptr<Port> probe = MakeClient<Port>(system, errors);
        return ListPorts(*probe);
    } catch (const MidiBackendError&) {
        return {};
    }
}

class RtMidiBackend final : public IMidiBackend {
public:
    explicit RtMidiBackend(MidiPortSystem system) : m_system(system) {}

    std::vector<std::string> InputPortNames() override { return PortNames<RtMidiIn>(m_system); }
    std::vector<std::string> OutputPortNames() override { return PortNames<RtMidiOut>(m_system); }

    std::unique_ptr<IMidiInputPort> OpenInput(const std::string& name, MidiBytesCallback callback,
                                              void* context) override
    {
        if (!IsPortSystemThere(m_system))
            return nullptr;
        auto port = std::make_unique<RtMidiInputPort>(m_system, callback, context);
        const int number = FindPort(port->Client(), name);
        if (number < 0)
            return nullptr;
        port->Start(unsigned(number));
        return port;
    }

    std::unique_ptr<IMidiOutputPort> OpenOutput(const std::string& name) override
    {
        if (!IsPortSystemThere(m_system))
            return nullptr;
        auto port = std::make_unique<RtMidiOutputPort>(m_system);
        const int number = FindPort(port->Client(), name);
        if (number < 0)
            return nullptr;
        port->Open(unsigned(number));
        return port;
    }

private:
    MidiPortSystem m_system;
};

} // namespace

std::unique_ptr<IMidiBackend> MakeRtMidiBackend(MidiPortSystem system)
{
    return std::make_unique<RtMidiBackend>(system);
}
