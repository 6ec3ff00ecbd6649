#pragma once
// A MIDI receiver that keeps copies of what it gets, for tests; any thread. Waiting has a
// generous limit so that a lost message fails the test instead of hanging it.
#include "engine/protocol/CMidiMessage.h"
#include "engine/synth/IMIDIInReceiver.h"
#include "engine/synth/MidiDeviceOperations.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class RecordingMidiReceiver final : public IMIDIInReceiver {
public:
    struct Received {
        int device;
        CMidiMessage message;
        bool error;
    };

    RecordingMidiReceiver() = default;
    // Like the engine, it leaves every input slot before it goes.
    ~RecordingMidiReceiver() override { MidiDevices_RemoveReceiver(this); }
    RecordingMidiReceiver(const RecordingMidiReceiver&) = delete;
    RecordingMidiReceiver& operator=(const RecordingMidiReceiver&) = delete;

    void ReceiveMidi(int device, CMidiMessage* message) override { Record(device, *message, false); }
    void ReceiveMidiError(int device, CMidiMessage* message) override { Record(device, *message, true); }

    // True once at least count messages (errors included) arrived.
    bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_arrived.wait_for(lock, limit, [&] { return m_received.size() >= count; });
    }
    std::vector<Received> Messages()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_received;
    }

private:
    void Record(int device, const CMidiMessage& message, bool error)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_received.push_back({device, message, error});
        m_arrived.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Received> m_received;
};
