/*
 * Exchanges MIDI events between a test thread and the JACK process callback. Play puts a message
 * in a queue, and Process writes it to its output port in the first cycle that finds the port
 * connected. Events reaching the input are copied to a growing list, and a condition variable
 * wakes WaitForReceived. One mutex guards the queue, the received list and the changes made to the
 * output list while the client runs.
 */
#include "tests/support/JackMidiClient.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct JackMidiClient::State {
    jack_client_t* client = nullptr;
    // Indexed by the numbers callers use; a removed port leaves null in its slot, so the other
    // indices keep their meaning.
    std::vector<jack_port_t*> outputs;
    jack_port_t* input = nullptr;
    std::mutex lock;
    std::condition_variable arrived;
    // The output index and the bytes. The index is looked up when a cycle handles the message, not
    // when Play queues it.
    std::deque<std::pair<size_t, std::vector<uint8_t>>> queued;
    std::vector<std::vector<uint8_t>> received;
};

namespace {

int Process(jack_nframes_t frames, void* arg)
{
    auto* state = static_cast<JackMidiClient::State*>(arg);
    std::lock_guard<std::mutex> lock(state->lock);
    for (jack_port_t* port : state->outputs)
        if (port)
            jack_midi_clear_buffer(jack_port_get_buffer(port, frames));
    // A message waits for a cycle in which its port is connected: a connection the server
    // has made takes effect only from a later cycle's start, however long that takes.
    for (auto it = state->queued.begin(); it != state->queued.end();) {
        auto& [output, bytes] = *it;
        // An index past the end or a removed port gives null, and the message is then dropped
        // below instead of waiting forever.
        jack_port_t* port = output < state->outputs.size() ? state->outputs[output] : nullptr;
        if (port && jack_port_connected(port) == 0) {
            // Skips only this message, so one waiting for an unconnected port doesn't hold back
            // those for other ports.
            ++it;
            continue;
        }
        if (port)
            jack_midi_event_write(jack_port_get_buffer(port, frames), 0, bytes.data(), bytes.size());
        it = state->queued.erase(it);
    }
    if (state->input) {
        void* buffer = jack_port_get_buffer(state->input, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0)
                state->received.emplace_back(event.buffer, event.buffer + event.size);
        }
        if (count)
            state->arrived.notify_all();
    }
    return 0;
}

} // namespace

JackMidiClient::JackMidiClient(const std::string& clientName, const std::vector<std::string>& outputs,
                               const std::string& input)
    : m_state(std::make_unique<State>())
{
    m_state->client = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    if (!m_state->client)
        return;
    for (const std::string& name : outputs)
        m_state->outputs.push_back(
            jack_port_register(m_state->client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0));
    if (!input.empty())
        m_state->input =
            jack_port_register(m_state->client, input.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // JACK takes a process callback only while the client is inactive, so this has to come before
    // jack_activate.
    jack_set_process_callback(m_state->client, &Process, m_state.get());
    jack_activate(m_state->client);
}

JackMidiClient::~JackMidiClient()
{
    if (m_state->client)
        jack_client_close(m_state->client);
}

bool JackMidiClient::IsOpen() const
{
    return m_state->client != nullptr;
}

std::string JackMidiClient::OutputName(size_t index) const
{
    return jack_port_name(m_state->outputs.at(index));
}

std::string JackMidiClient::InputName() const
{
    return jack_port_name(m_state->input);
}

namespace {

// Polls until the port has a connection or about 10 s pass. A null port skips the loop and gives
// false after the final sleep.
bool WaitForConnection(jack_port_t* port)
{
    using namespace std::chrono;
    const auto limit = steady_clock::now() + seconds(10);
    while (port && jack_port_connected(port) == 0) {
        if (steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    // A connection takes effect at a cycle's start: 256 frames at 48 kHz are 5.3 ms.
    std::this_thread::sleep_for(milliseconds(20));
    return port != nullptr;
}

} // namespace

bool JackMidiClient::WaitForOutputConnection(size_t index)
{
    return WaitForConnection(m_state->outputs.at(index));
}

bool JackMidiClient::WaitForInputConnection()
{
    return WaitForConnection(m_state->input);
}

void JackMidiClient::Play(size_t output, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    m_state->queued.emplace_back(output, bytes);
}

// The count covers everything since the client opened, as the list is never emptied: after 3
// events, waiting for 2 more means asking for 5. On a timeout it returns the shorter list instead
// of failing.
std::vector<std::vector<uint8_t>> JackMidiClient::WaitForReceived(size_t count, int limitMs)
{
    std::unique_lock<std::mutex> lock(m_state->lock);
    m_state->arrived.wait_for(lock, std::chrono::milliseconds(limitMs),
                              [&] { return m_state->received.size() >= count; });
    return m_state->received;
}

void JackMidiClient::RemoveOutput(size_t index)
{
    jack_port_t* port = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        // Emptying the slot under the lock means no later cycle picks the port up. The server call
        // then runs unlocked, so Process isn't held up by it.
        std::swap(port, m_state->outputs.at(index));
    }
    jack_port_unregister(m_state->client, port);
}

std::string JackMidiClient::AddOutput(const std::string& name)
{
    jack_port_t* port =
        jack_port_register(m_state->client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    std::lock_guard<std::mutex> lock(m_state->lock);
    // Goes at the end even when earlier slots are empty: with two outputs made and output 0
    // removed, the new one is index 2.
    m_state->outputs.push_back(port);
    return jack_port_name(port);
}
