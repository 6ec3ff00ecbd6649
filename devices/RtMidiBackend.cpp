/*
 * Lists and opens MIDI ports through RtMidi, over JACK or ALSA. Ports are known to callers by
 * name, and the name is turned into RtMidi's port number only at the moment of opening. Listing
 * uses a short-lived client and answers with an empty list on failure, while opening and sending
 * pass failures on as MidiBackendError. An opened port owns its RtMidi client, so destroying the
 * port ends the connection.
 */
#include "devices/RtMidiBackend.h"

#include <RtMidi.h>

#include <unistd.h>

namespace {

// JACK's output ring of RtMidi holds 16384 bytes with a length in front; longer SysEx
// vanishes without an error, so the output refuses it instead.
constexpr size_t kJackMaxSysexBytes = 16000;
constexpr size_t kAlsaMaxSysexBytes = 65536;

RtMidi::Api ApiOf(MidiPortSystem system)
{
    return system == MidiPortSystem::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

std::string OwnClientName()
{
    // The process id tells clients of several running instances apart and lets IsOwnPort recognise
    // the ports made here.
    return "Corvane-" + std::to_string(::getpid());
}

bool IsOwnPort(const std::string& name)
{
    const std::string own = OwnClientName();
    return name.compare(0, own.size(), own) == 0;
}

template <typename Port>
std::vector<std::string> ListPorts(Port& port)
{
    std::vector<std::string> names;
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        // A port can go between the count and this call, so an empty name is skipped.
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
    // Numbers shift as ports come and go, so the name is looked up afresh for each open. With
    // duplicate names the first match wins.
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i)
        if (port.getPortName(i) == name)
            return int(i);
    return -1;
}

// The callback runs on RtMidi's thread, so the context given here must stay valid until the port
// has been destroyed.
class RtMidiInputPort final : public IMidiInputPort {
public:
    RtMidiInputPort(std::unique_ptr<RtMidiIn> in, MidiBytesCallback callback, void* context)
        : m_in(std::move(in)), m_callback(callback), m_context(context)
    {
    }
    ~RtMidiInputPort() override
    {
        // Closing the client waits for its process thread, so no callback runs after.
        m_in.reset();
    }

    void Start(unsigned number)
    {
        // RtMidi drops SysEx, timing and active sensing by default; the three false values let
        // them through.
        m_in->ignoreTypes(false, false, false);
        // Set before the port opens, so that the first messages go to the callback and not into
        // RtMidi's own queue.
        m_in->setCallback(&RtMidiInputPort::OnMessage, this);
        m_in->openPort(number, "in");
    }

private:
    static void OnMessage(double, std::vector<unsigned char>* message, void* self)
    {
        // The pointer is the one Start registered. The bytes belong to RtMidi's message, so a
        // receiver that needs them later must copy them.
        auto* port = static_cast<RtMidiInputPort*>(self);
        if (message)
            port->m_callback(message->data(), message->size(), port->m_context);
    }

    std::unique_ptr<RtMidiIn> m_in;
    MidiBytesCallback m_callback;
    void* m_context;
};

class RtMidiOutputPort final : public IMidiOutputPort {
public:
    RtMidiOutputPort(std::unique_ptr<RtMidiOut> out, size_t maxSysex) : m_out(std::move(out)), m_maxSysex(maxSysex) {}

    void Send(const uint8_t* bytes, size_t size) override
    {
        // RtMidi's exception type stays inside this code; callers only have to know
        // MidiBackendError.
        try {
            m_out->sendMessage(bytes, size);
        } catch (const RtMidiError& e) {
            throw MidiBackendError(e.getMessage());
        }
    }
    // Send passes any size on, so this limit is there for the caller to check.
    size_t MaxSysexBytes() const override { return m_maxSysex; }

private:
    std::unique_ptr<RtMidiOut> m_out;
    size_t m_maxSysex;
};

class RtMidiBackend final : public IMidiBackend {
public:
    explicit RtMidiBackend(MidiPortSystem system) : m_system(system) {}

    std::vector<std::string> InputPortNames() override
    {
        try {
            RtMidiIn probe(ApiOf(m_system), OwnClientName());
            return ListPorts(probe);
        } catch (const RtMidiError&) {
            return {};
        }
    }

    std::vector<std::string> OutputPortNames() override
    {
        try {
            RtMidiOut probe(ApiOf(m_system), OwnClientName());
            return ListPorts(probe);
        } catch (const RtMidiError&) {
            return {};
        }
    }

    std::unique_ptr<IMidiInputPort> OpenInput(const std::string& name, MidiBytesCallback callback,
                                              void* context) override
    {
        try {
            auto in = std::make_unique<RtMidiIn>(ApiOf(m_system), OwnClientName());
            const int number = FindPort(*in, name);
            // Null means that the port has gone; a failure of the MIDI system is thrown instead.
            if (number < 0)
                return nullptr;
            auto port = std::make_unique<RtMidiInputPort>(std::move(in), callback, context);
            // Start registers the port's own address, so it runs once the object is at its final
            // place on the heap. If it throws, the unique_ptr closes the client.
            port->Start(unsigned(number));
            return port;
        } catch (const RtMidiError& e) {
            throw MidiBackendError(e.getMessage());
        }
    }

    std::unique_ptr<IMidiOutputPort> OpenOutput(const std::string& name) override
    {
        try {
            auto out = std::make_unique<RtMidiOut>(ApiOf(m_system), OwnClientName());
            const int number = FindPort(*out, name);
            if (number < 0)
                return nullptr;
            out->openPort(unsigned(number), "out");
            // The limit depends on the system behind the port and is fixed for the port's
            // lifetime.
            const size_t maxSysex = m_system == MidiPortSystem::Jack ? kJackMaxSysexBytes : kAlsaMaxSysexBytes;
            return std::make_unique<RtMidiOutputPort>(std::move(out), maxSysex);
        } catch (const RtMidiError& e) {
            throw MidiBackendError(e.getMessage());
        }
    }

private:
    MidiPortSystem m_system;
};

} // namespace

std::unique_ptr<IMidiBackend> MakeRtMidiBackend(MidiPortSystem system)
{
    return std::make_unique<RtMidiBackend>(system);
}
