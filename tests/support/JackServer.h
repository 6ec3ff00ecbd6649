#pragma once
// A JACK server of the test's own: the dummy back end at 48 kHz (or the rate asked), 256
// frames, without real-time scheduling, under a name no other running test uses. It is the test's child
// and dies with it; the fixture sets JACK_DEFAULT_SERVER while it lives, and ends the
// server by its pid.
#include <string>
#include <sys/types.h>

class JackServer {
public:
    explicit JackServer(int sampleRate = 48000);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // False when the server did not come up (jackd missing or refused, or no name free).
    bool IsReady() const { return m_ready; }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    pid_t m_pid = -1;
    int m_lockFd = -1; // holds the name while the server lives
    bool m_ready = false;
};
