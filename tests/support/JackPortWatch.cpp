/*
 * Lets a test wait for another JACK client's audio outputs to appear and then connect them. A
 * registration callback bumps a counter and wakes WaitForOutputs, which reads the port list again
 * after each change. The mutex guards only the counter; the list itself is always asked of the
 * server.
 */
#include "tests/support/JackPortWatch.h"

#include <jack/jack.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

struct JackPortWatch::State {
    jack_client_t* client = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    unsigned long registrations = 0;
};

namespace {

// Called both when a port is registered and when one goes away; either way the list is worth
// reading again, so the arguments telling them apart are ignored.
void OnPortRegistration(jack_port_id_t, int, void* arg)
{
    auto* state = static_cast<JackPortWatch::State*>(arg);
    {
        std::lock_guard<std::mutex> hold(state->lock);
        ++state->registrations;
    }
    state->changed.notify_all();
}

std::vector<std::string> OutputsOf(jack_client_t* client, const std::string& owner)
{
    std::vector<std::string> names;
    // The colon keeps names that merely start alike apart: owner "synth" matches "synth:out" but
    // not "synth2:out".
    const std::string prefix = owner + ":";
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    for (const char** port = ports; port && *port; ++port)
        if (std::strncmp(*port, prefix.c_str(), prefix.size()) == 0)
            names.emplace_back(*port);
    jack_free(ports);
    return names;
}

} // namespace

JackPortWatch::JackPortWatch(const std::string& clientName) : m_state(std::make_unique<State>())
{
    m_state->client = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    if (!m_state->client)
        return;
    jack_set_port_registration_callback(m_state->client, &OnPortRegistration, m_state.get());
    if (jack_activate(m_state->client) != 0) {
        jack_client_close(m_state->client);
        m_state->client = nullptr;
    }
}

JackPortWatch::~JackPortWatch()
{
    if (m_state->client)
        jack_client_close(m_state->client);
}

bool JackPortWatch::IsOpen() const { return m_state->client != nullptr; }

std::vector<std::string> JackPortWatch::WaitForOutputs(const std::string& client, size_t count,
                                                       std::chrono::seconds limit)
{
    if (!m_state->client)
        return {};
    const auto until = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> hold(m_state->lock);
    for (;;) {
        // Counted before looking, so a registration while the list is read wakes the wait.
        const unsigned long seen = m_state->registrations;
        // Released while the server is asked, so the callback can still count. If seen is 3 and a
        // port registers meanwhile, the counter reads 4 and the wait below returns at once.
        hold.unlock();
        std::vector<std::string> ports = OutputsOf(m_state->client, client);
        hold.lock();
        if (ports.size() >= count)
            return ports;
        // The deadline is fixed before the loop, so unrelated registrations don't extend it. A
        // timeout gives an empty list even if some ports, but fewer than count, were found.
        if (!m_state->changed.wait_until(hold, until, [&] { return m_state->registrations != seen; }))
            return {};
    }
}

bool JackPortWatch::Connect(const std::string& output, const std::string& input)
{
    if (!m_state->client)
        return false;
    const int result = jack_connect(m_state->client, output.c_str(), input.c_str());
    // JACK answers EEXIST when the two ports are already connected, which is the state the caller
    // wants.
    return result == 0 || result == EEXIST;
}
