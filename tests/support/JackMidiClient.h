#pragma once
// The far side of the MIDI ports in JACK tests: a client with MIDI output ports (which the
// device layer lists as inputs) that play queued events, and one MIDI input port that keeps
// what arrives. Events cross the process thread through a locked queue: test code only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JackMidiClient {
public:
    // Opens the client on the default server; IsOpen says whether it worked.
    JackMidiClient(const std::string& clientName, const std::vector<std::string>& outputs,
                   const std::string& input);
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    bool IsOpen() const;
    // The full name ("client:port") of output index / the input.
    std::string OutputName(size_t index) const;
    std::string InputName() const;
    // Waits (up to 10 s) until output index / the input has a connection, then for two more
    // process cycles, so that what is played next travels it. False when none came.
    bool WaitForOutputConnection(size_t index);
    bool WaitForInputConnection();
    // Plays the bytes as one event in the next process cycle.
    void Play(size_t output, const std::vector<uint8_t>& bytes);
    // The events that arrived at the input so far, waiting up to the limit for count.
    std::vector<std::vector<uint8_t>> WaitForReceived(size_t count, int limitMs = 10000);
    // Removes output index from the server (a port that goes away).
    void RemoveOutput(size_t index);
    // Registers one more output port.
    std::string AddOutput(const std::string& name);

    struct State;

private:
    std::unique_ptr<State> m_state;
};
