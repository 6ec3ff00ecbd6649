/*
 * Plays the board's side of the protocol for the tests, over the fake HID library or over a
 * pseudo-terminal. Commands from both routes meet in Reply, which records them as hex text and
 * builds the answer from m_last followed by m_answer. The routes differ in framing: a HID answer
 * is a zero-filled report, a serial one ends with a marker and a 0 byte. Send and the streaming
 * thread push reports unasked, with m_pushMutex keeping their pushes in order, while m_mutex
 * guards the state and is released before a push.
 */
#include "tests/components/hardware/TessboardSimulator.h"

#include "components/hardware/HexText.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr size_t kReportBytes = 64;

// Two digits per byte, so a byte starts at an even offset of the text; FindEndMarker relies on
// that.
std::string HexOf(const unsigned char* bytes, size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        const CString pair = ByteToHexText(bytes[i]);
        text.append(pair.GetString(), 2);
    }
    return text;
}

// A whole report: the packets' bytes, zero-filled to 64.
size_t Report(const std::string& hex, unsigned char* reply, size_t capacity)
{
    const std::vector<uint8_t> bytes = HexTextToBytes(hex);
    // Longer answers are cut and shorter ones padded: "23560102040000" fills 7 bytes and leaves 57
    // zeros, and the length returned is 64 all the same, given that much capacity.
    const size_t n = std::min(capacity, kReportBytes);
    std::fill(reply, reply + n, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), n), reply);
    return n;
}

} // namespace

TessboardSimulator::TessboardSimulator(std::string path, std::wstring product, std::wstring manufacturer)
    : m_path(std::move(path)), m_product(std::move(product)), m_manufacturer(std::move(manufacturer))
{
}

TessboardSimulator::~TessboardSimulator()
{
    // Both threads use the members, so they are joined before those are destroyed. Unplug matters
    // too, because the fake library holds this object as the context of its callback.
    StopSerial();
    StopStreaming();
    Unplug();
}

void TessboardSimulator::StartStreaming()
{
    // A second call while streaming changes nothing; assigning over a running std::thread would
    // end the process.
    if (m_streaming.exchange(true))
        return;
    m_streamer = std::thread([this] {
        while (m_streaming) {
            {
                std::lock_guard push(m_pushMutex); // never pushes a state older than Send's
                std::string last;
                {
                    std::lock_guard lock(m_mutex);
                    last = m_last + m_answer;
                }
                Push(last);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

void TessboardSimulator::StopStreaming()
{
    m_streaming = false;
    if (m_streamer.joinable())
        m_streamer.join();
}

void TessboardSimulator::Plug()
{
    fake_hid_add(m_path.c_str(), 0x04D8, 0xF00D, 0x0001, m_product.c_str(), m_manufacturer.c_str(),
                 &TessboardSimulator::Answer, this);
}

void TessboardSimulator::Unplug()
{
    fake_hid_unplug(m_path.c_str());
}

std::vector<std::string> TessboardSimulator::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

int TessboardSimulator::CountCommands(const std::string& head) const
{
    std::lock_guard lock(m_mutex);
    // Matches by prefix, because a HID command is recorded with the zeros that fill its report.
    // Commands that a silent board left unanswered count too.
    return int(std::count_if(m_commands.begin(), m_commands.end(),
                             [&](const std::string& command) { return command.starts_with(head); }));
}

void TessboardSimulator::SetAnswer(std::string packets)
{
    std::lock_guard lock(m_mutex);
    m_answer = std::move(packets);
}

void TessboardSimulator::SetSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void TessboardSimulator::SetRevision(int revision)
{
    std::lock_guard lock(m_mutex);
    m_revision = revision;
}

void TessboardSimulator::SetVersion(std::string fiveBytes)
{
    std::lock_guard lock(m_mutex);
    m_version = std::move(fiveBytes);
}

void TessboardSimulator::Send(const std::string& packets)
{
    std::lock_guard push(m_pushMutex);
    {
        std::lock_guard lock(m_mutex);
        // Later replies and streamed reports start with these packets, until a version or revision
        // query replaces them.
        m_last = packets;
    }
    Push(packets);
}

void TessboardSimulator::Push(const std::string& packets)
{
    unsigned char report[kReportBytes];
    Report(packets, report, kReportBytes);
    fake_hid_push(m_path.c_str(), report, kReportBytes);
}

size_t TessboardSimulator::Answer(void* context, const unsigned char* report, size_t length, unsigned char* reply,
                                  size_t capacity)
{
    // Byte 0 is the report id.
    const std::string command = length > 1 ? HexOf(report + 1, length - 1) : std::string();
    auto* self = static_cast<TessboardSimulator*>(context);
    std::string answer;
    if (!self->Reply(command, answer))
        return 0;
    return Report(answer, reply, capacity);
}

bool TessboardSimulator::Reply(const std::string& command, std::string& answer)
{
    std::lock_guard lock(m_mutex);
    m_commands.push_back(command);
    if (m_silent)
        return false;
    // The board repeats its last answer until a query changes it, so a reply the
    // component polls late is still there.
    if (command.starts_with("2356"))
        m_last = "2356" + m_version;
    else if (command.starts_with("2348") && m_revision >= 0)
        m_last = "2348" + HexOf(reinterpret_cast<const unsigned char*>(&m_revision), 1);
    // After a version query with the default version, an unrelated command also gets
    // "23560102040000" and then m_answer. A "2348" without a revision set leaves m_last alone in
    // the same way.
    answer = m_last + m_answer;
    return true;
}

void TessboardSimulator::ServeSerial(int masterFd)
{
    m_serving = true;
    m_server = std::thread([this, masterFd] {
        std::string pending; // hex text of the bytes since the last end marker
        while (m_serving) {
            pollfd fd{masterFd, POLLIN, 0};
            // The short time-out lets the loop notice within about 5 ms that StopSerial cleared
            // m_serving.
            if (poll(&fd, 1, 5) <= 0)
                continue;
            unsigned char buffer[256];
            const ssize_t n = read(masterFd, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            pending += HexOf(buffer, size_t(n));
            // One read may bring half a command or several, so each complete one is taken off the
            // front and the rest waits for more bytes.
            for (size_t end; (end = FindEndMarker(pending)) != std::string::npos;) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end + 4);
                std::string answer;
                if (!Reply(command, answer))
                    continue;
                std::vector<uint8_t> bytes = HexTextToBytes(answer + "2345");
                bytes.push_back(0);
                [[maybe_unused]] const ssize_t written = write(masterFd, bytes.data(), bytes.size());
            }
        }
    });
}

void TessboardSimulator::StopSerial()
{
    m_serving = false;
    if (m_server.joinable())
        m_server.join();
}

// The first end marker on a byte boundary.
size_t TessboardSimulator::FindEndMarker(const std::string& hex)
{
    // Steps by whole bytes: the bytes 02 34 50 read "023450", which contains "2345" at offset 1
    // but no marker.
    for (size_t at = 0; at + 4 <= hex.size(); at += 2)
        if (hex.compare(at, 4, "2345") == 0)
            return at;
    return std::string::npos;
}
