/*
 * Plays a known ramp on its outputs and captures its inputs from inside the JACK process callback.
 * The constructor registers the ports and sizes the buffers, then activates the client, after
 * which Process runs on JACK's thread. StartRecording raises a flag that Process checks each
 * cycle, and the recordedFrames counter tells the waiting test how much is ready. The two sides
 * share only atomics, so the process thread never waits on a lock.
 */
#include "tests/support/JackAudioClient.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

struct JackAudioClient::State {
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> inputs;
    std::vector<jack_port_t*> outputs;
    size_t played = 0;
    std::vector<std::vector<float>> recorded; // sized at the start
    std::atomic<size_t> recordedFrames{0};
    std::atomic<bool> recording{false};
};

namespace {

int Process(jack_nframes_t frames, void* arg)
{
    auto* state = static_cast<JackAudioClient::State*>(arg);
    for (size_t p = 0; p < state->outputs.size(); ++p) {
        auto* buffer = static_cast<float*>(jack_port_get_buffer(state->outputs[p], frames));
        for (jack_nframes_t i = 0; i < frames; ++i)
            buffer[i] = JackAudioClient::RampValue(state->played + i, int(p));
    }
    // Advances whether or not recording is on, so the ramp runs from activation and a recording
    // usually begins somewhere inside it.
    state->played += frames;
    if (!state->recording.load(std::memory_order_acquire))
        return 0;
    const size_t done = state->recordedFrames.load(std::memory_order_relaxed);
    const size_t room = state->recorded.empty() ? 0 : state->recorded[0].size();
    // Clips the last period to the room left: with room for 65536 frames and 65000 done, a
    // 1024-frame period stores 536, and later ones store 0. Without inputs, room is 0 and the
    // count stays at 0.
    const size_t take = std::min<size_t>(frames, room - done);
    for (size_t p = 0; p < state->inputs.size(); ++p) {
        const auto* buffer = static_cast<const float*>(jack_port_get_buffer(state->inputs[p], frames));
        std::copy(buffer, buffer + take, state->recorded[p].begin() + std::ptrdiff_t(done));
    }
    // Stored after the copies with release order, so a reader that acquires the new count also
    // sees the samples below it.
    state->recordedFrames.store(done + take, std::memory_order_release);
    return 0;
}

} // namespace

JackAudioClient::JackAudioClient(const std::string& clientName, int inputs, int outputs, size_t recordFrames)
    : m_state(std::make_unique<State>())
{
    m_state->client = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    if (!m_state->client)
        return;
    for (int i = 1; i <= inputs; ++i) {
        m_state->inputs.push_back(jack_port_register(m_state->client, ("in_" + std::to_string(i)).c_str(),
                                                     JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        m_state->recorded.emplace_back(recordFrames, 0.0f);
    }
    for (int i = 1; i <= outputs; ++i)
        m_state->outputs.push_back(jack_port_register(m_state->client, ("out_" + std::to_string(i)).c_str(),
                                                      JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
    // Set only once the ports and buffers exist, because Process walks those vectors without a
    // lock and they must not change after activation.
    jack_set_process_callback(m_state->client, &Process, m_state.get());
    if (jack_activate(m_state->client) != 0) {
        jack_client_close(m_state->client);
        m_state->client = nullptr;
    }
}

JackAudioClient::~JackAudioClient()
{
    if (m_state->client)
        jack_client_close(m_state->client);
}

bool JackAudioClient::IsOpen() const { return m_state->client != nullptr; }

float JackAudioClient::RampValue(size_t n, int port)
{
    // Sample 0 on port 0 gives 1/65536, and sample 65535 wraps to 0. Port 2 adds 0.25 to each
    // value, so a recording shows which port it came from.
    return float((n + 1) % 65536) / 65536.0f + float(port) / 8.0f;
}

bool JackAudioClient::SetFreewheel(bool on)
{
    return m_state->client && jack_set_freewheel(m_state->client, on ? 1 : 0) == 0;
}

void JackAudioClient::StartRecording()
{
    m_state->recording.store(true, std::memory_order_release);
}

bool JackAudioClient::WaitForRecorded(size_t frames, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    // Asking for more than recordFrames can't succeed and ends at the limit with false.
    while (m_state->recordedFrames.load(std::memory_order_acquire) < frames) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<float> JackAudioClient::Recorded(int port) const
{
    const size_t frames = m_state->recordedFrames.load(std::memory_order_acquire);
    // The port counts from 0 and isn't range-checked, so it must be below the number of inputs of
    // a client that opened.
    const std::vector<float>& all = m_state->recorded[size_t(port)];
    return std::vector<float>(all.begin(), all.begin() + std::ptrdiff_t(frames));
}
