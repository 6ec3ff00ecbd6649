/*
 * Keeps a pretend MIDI port system in one Shared block that the back end, its open ports and the
 * test's Control own jointly, so it lives as long as the last of them. The test edits the name
 * lists and failure flags there, and the back end reads them when it lists or opens ports. Input
 * travels from Feed straight into the callbacks of the open input ports, while output travels from
 * Send into a log that Sent reads back. One non-recursive mutex guards all of it.
 */
#include "tests/support/FakeMidiBackend.h"

#include <algorithm>

struct FakeMidiBackend::Shared {
    struct Input {
        std::string name;
        MidiBytesCallback callback;
        void* context;
    };
    std::mutex lock; // held around every feed, so a closed port is never fed
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    // Points at the m_input inside each live FakeInputPort; the port adds itself when built and
    // removes itself when destroyed, so no entry dangles.
    std::vector<Input*> openInputs;
    // Keyed by port name, not by port object: messages outlast the port that sent them, and two
    // ports opened on one name append to the same list.
    std::map<std::string, std::vector<std::vector<uint8_t>>> sent;
    bool failOpens = false;
    bool failSends = false;
    // Only reported through MaxSysexBytes; Send doesn't compare message sizes with it.
    size_t maxSysex = 16000;
    int systemUses = 0;
};

namespace {

using Shared = FakeMidiBackend::Shared;

class FakeInputPort final : public IMidiInputPort {
public:
    FakeInputPort(std::shared_ptr<Shared> shared, Shared::Input input)
        : m_shared(std::move(shared)), m_input(std::move(input))
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        m_shared->openInputs.push_back(&m_input);
    }
    ~FakeInputPort() override
    {
        // Blocks while a Feed is under way, so a callback must not destroy a port on its own
        // thread: it would wait for the lock that Feed holds.
        std::lock_guard<std::mutex> lock(m_shared->lock);
        auto& open = m_shared->openInputs;
        // Matches by address, so closing one of two ports opened on the same name leaves the other
        // registered.
        open.erase(std::remove(open.begin(), open.end(), &m_input), open.end());
    }

private:
    std::shared_ptr<Shared> m_shared;
    Shared::Input m_input;
};

class FakeOutputPort final : public IMidiOutputPort {
public:
    FakeOutputPort(std::shared_ptr<Shared> shared, std::string name)
        : m_shared(std::move(shared)), m_name(std::move(name))
    {
    }
    void Send(const uint8_t* bytes, size_t size) override
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        // Read on every send, so FailSends also affects ports that are already open; a refused
        // message isn't logged.
        if (m_shared->failSends)
            throw MidiBackendError("fake port: send refused");
        m_shared->sent[m_name].emplace_back(bytes, bytes + size);
    }
    size_t MaxSysexBytes() const override
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        return m_shared->maxSysex;
    }

private:
    std::shared_ptr<Shared> m_shared;
    std::string m_name;
};

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Drops every entry equal to name: if "a" was added twice it is listed twice, and one removal
// takes both away.
void Remove(std::vector<std::string>& names, const std::string& name)
{
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

} // namespace

FakeMidiBackend::FakeMidiBackend() : m_shared(std::make_shared<Shared>()) {}
FakeMidiBackend::~FakeMidiBackend() = default;

void FakeMidiBackend::Control::AddInput(const std::string& name)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->inputs.push_back(name);
}

void FakeMidiBackend::Control::AddOutput(const std::string& name)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->outputs.push_back(name);
}

// Only the listing changes: a port already open on this name stays in openInputs and can still be
// fed.
void FakeMidiBackend::Control::RemoveInput(const std::string& name)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    Remove(shared->inputs, name);
}

void FakeMidiBackend::Control::RemoveOutput(const std::string& name)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    Remove(shared->outputs, name);
}

bool FakeMidiBackend::Control::Feed(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    bool fed = false;
    for (Shared::Input* input : shared->openInputs)
        if (input->name == name) {
            // Runs with the lock held, so the callback must not call Control, the back end or a
            // port of it on this thread; that would deadlock.
            input->callback(bytes.data(), bytes.size(), input->context);
            fed = true;
        }
    return fed;
}

void FakeMidiBackend::Control::FailOpens(bool fail)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->failOpens = fail;
}

void FakeMidiBackend::Control::FailSends(bool fail)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->failSends = fail;
}

void FakeMidiBackend::Control::SetMaxSysexBytes(size_t bytes)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->maxSysex = bytes;
}

std::vector<std::vector<uint8_t>> FakeMidiBackend::Control::Sent(const std::string& name)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    // Asking for a name that has sent nothing adds an empty entry and returns an empty list.
    return shared->sent[name];
}

int FakeMidiBackend::Control::OpenInputCount(const std::string& name)
{
    std::lock_guard<std::mutex> lock(shared->lock);
    return int(std::count_if(shared->openInputs.begin(), shared->openInputs.end(),
                             [&](const Shared::Input* input) { return input->name == name; }));
}

int FakeMidiBackend::Control::SystemUses()
{
    std::lock_guard<std::mutex> lock(shared->lock);
    return shared->systemUses;
}

std::vector<std::string> FakeMidiBackend::InputPortNames()
{
    std::lock_guard<std::mutex> lock(m_shared->lock);
    ++m_shared->systemUses;
    return m_shared->inputs;
}

std::vector<std::string> FakeMidiBackend::OutputPortNames()
{
    std::lock_guard<std::mutex> lock(m_shared->lock);
    ++m_shared->systemUses;
    return m_shared->outputs;
}

std::unique_ptr<IMidiInputPort> FakeMidiBackend::OpenInput(const std::string& name, MidiBytesCallback callback,
                                                           void* context)
{
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        // Counted before the checks, so refused opens and unknown names count as uses too.
        ++m_shared->systemUses;
        // Tested before the name, so with failOpens set even an unknown name throws instead of
        // giving null.
        if (m_shared->failOpens)
            throw MidiBackendError("fake port: open refused");
        if (!Contains(m_shared->inputs, name))
            return nullptr;
    }
    // The inner block has released the lock by now; the FakeInputPort constructor takes the same
    // mutex and would deadlock otherwise.
    return std::make_unique<FakeInputPort>(m_shared, Shared::Input{name, callback, context});
}

std::unique_ptr<IMidiOutputPort> FakeMidiBackend::OpenOutput(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_shared->lock);
    ++m_shared->systemUses;
    if (m_shared->failOpens)
        throw MidiBackendError("fake port: open refused");
    if (!Contains(m_shared->outputs, name))
        return nullptr;
    // Can be built under the lock, since the FakeOutputPort constructor doesn't take it.
    return std::make_unique<FakeOutputPort>(m_shared, name);
}
