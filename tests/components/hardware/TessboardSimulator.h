#pragma once
// The I/O board as a fake HID device, or on the master end of a pseudo-terminal (commands
// end with the bytes 23 45; answers are followed by 23 45 and a 0 byte): it answers "#V" with its version, "#H" with its
// revision (when it has one), repeats that answer to the commands that follow, followed
// by the packets the test set, and records every command it gets as hex text.
#include "tests/components/hardware/FakeHidapi.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

class TessboardSimulator {
public:
    explicit TessboardSimulator(std::string path, std::wstring product = L"Tessboard Lab",
                                std::wstring manufacturer = L"Brackwater");
    ~TessboardSimulator();

    void Plug();
    void Unplug();
    // Hex text of the 64 bytes of every output report, oldest first.
    std::vector<std::string> Commands() const;
    // The reports whose text begins with the given hex text.
    int CountCommands(const std::string& head) const;
    // Packets (hex text) of the answer to every command but "#V" and "#H".
    void SetAnswer(std::string packets);
    // An unanswered command leaves the board silent.
    void SetSilent(bool silent);
    // Without one, "#H" gets the plain answer.
    void SetRevision(int revision);
    void SetVersion(std::string fiveBytes);
    // Sends its last answer every few milliseconds, as a board does between commands.
    void StartStreaming();
    void StopStreaming();
    // A report the board sends on its own; its answers repeat it from now on.
    void Send(const std::string& packets);
    const std::string& Path() const { return m_path; }
    // Serves commands on the master end of a pseudo-terminal until StopSerial.
    void ServeSerial(int masterFd);
    void StopSerial();

private:
    static size_t Answer(void* context, const unsigned char* report, size_t length, unsigned char* reply,
                         size_t capacity);
    // Records the command; false when the board stays silent.
    bool Reply(const std::string& command, std::string& answer);
    static size_t FindEndMarker(const std::string& hex);
    void Push(const std::string& packets);

    std::string m_path;
    std::wstring m_product;
    std::wstring m_manufacturer;
    mutable std::mutex m_mutex;
    std::mutex m_pushMutex; // before m_mutex; the fake library's answers take only m_mutex
    std::vector<std::string> m_commands;
    std::string m_answer;
    std::string m_last;
    std::string m_version = "0102040000";
    int m_revision = -1;
    bool m_silent = false;
    std::atomic<bool> m_streaming{false};
    std::thread m_streamer;
    std::atomic<bool> m_serving{false};
    std::thread m_server;
};
