#pragma once
// A client of the default JACK server that hears every port registration, so that a test
// waits for another program's ports to appear instead of guessing when they have, and
// then connects them.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class JackPortWatch {
public:
    explicit JackPortWatch(const std::string& clientName);
    ~JackPortWatch();
    JackPortWatch(const JackPortWatch&) = delete;
    JackPortWatch& operator=(const JackPortWatch&) = delete;

    bool IsOpen() const;
    // The full names of client's audio output ports, once it has count of them, in the
    // server's order; empty when they did not appear within limit (a failure guard).
    std::vector<std::string> WaitForOutputs(const std::string& client, size_t count,
                                            std::chrono::seconds limit = std::chrono::seconds(60));
    // Connects an output port to an input port; true when they are connected.
    bool Connect(const std::string& output, const std::string& input);

    struct State;

private:
    std::unique_ptr<State> m_state;
};
