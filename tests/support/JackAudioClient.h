#pragma once
// The far side of the audio devices in JACK tests: a client with audio output ports that
// play a ramp (sample n of the stream is (n + 1) / 65536, the same on every port, plus
// port / 8) and audio input ports that record what arrives, once asked to, into room
// made up front.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class JackAudioClient {
public:
    // Opens the client on the default server and activates it; IsOpen says whether it
    // worked. Recording keeps at most recordFrames frames per input.
    JackAudioClient(const std::string& clientName, int inputs, int outputs, size_t recordFrames = 1 << 16);
    ~JackAudioClient();
    JackAudioClient(const JackAudioClient&) = delete;
    JackAudioClient& operator=(const JackAudioClient&) = delete;

    bool IsOpen() const;
    // The value the ramp plays at sample n on output port.
    static float RampValue(size_t n, int port);
    // On: the server runs its cycles back to back, each once every client finished the
    // last, without the clock, so a loaded machine makes it miss none. Answers whether the
    // server took the change.
    bool SetFreewheel(bool on);
    // Inputs record from the next process cycle on.
    void StartRecording();
    // Waits (up to limit) until every input has recorded frames frames.
    bool WaitForRecorded(size_t frames, std::chrono::seconds limit = std::chrono::seconds(10));
    // What input port recorded so far.
    std::vector<float> Recorded(int port) const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};
