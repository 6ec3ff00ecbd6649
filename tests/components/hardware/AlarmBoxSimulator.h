#pragma once
// The alarm and GSM I/O box as a fake HID device: answers the IO exchange with its input
// bits and values, the signal and status queries, the send sequence and the receive
// sequence, keeps every report it was sent, and can answer errors, fall silent or be
// unplugged.
#include "tests/components/hardware/FakeHidapi.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class AlarmBoxSimulator {
public:
    using Report = std::vector<unsigned char>; // the 64 bytes after the report id

    explicit AlarmBoxSimulator(std::string path = "/dev/hidraw-alarmbox", unsigned short release = 0x1000);
    ~AlarmBoxSimulator();

    void Plug();
    void Unplug();
    std::vector<Report> Sent() const;
    // The reports sent whose first bytes are the given letters.
    std::vector<Report> SentStartingWith(const std::string& head) const;

    void SetInputs(uint16_t highLow);
    void SetValue(int index, uint16_t value);
    void SetSignal(int signal);
    void SetRegistered(bool registered);
    // The status code the box reports after a message went out.
    void SetFinalStatus(int code);
    // A message waiting in the box until it is deleted.
    void SetIncoming(std::string text, std::string sender);
    void SetErrors(bool errors);
    void SetSilent(bool silent);
    // Answers wait from now on until ReleaseAnswers sends them, in order: what the box
    // answers cannot arrive while a tick is still reading what the box holds.
    void HoldAnswers();
    void ReleaseAnswers();
    const std::string& Path() const { return m_path; }

private:
    static size_t Answer(void* context, const unsigned char* report, size_t length, unsigned char* reply,
                         size_t capacity);
    // The answer's bytes from the response letter on; empty for none.
    Report Reply(const Report& command);
    Report ReplyLocked(const Report& command); // under m_mutex
    Report MessagePart(const Report& command) const;

    std::string m_path;
    unsigned short m_release;
    mutable std::mutex m_mutex;
    std::vector<Report> m_sent;
    uint16_t m_inputs = 0;
    std::array<uint16_t, 8> m_values{};
    int m_signal = 17;
    bool m_registered = true;
    int m_statusCode = 0;
    int m_finalStatus = 0;
    std::string m_incoming;
    std::string m_sender;
    bool m_waiting = false;
    bool m_errors = false;
    bool m_silent = false;
    bool m_holding = false;
    std::vector<Report> m_held;
};
