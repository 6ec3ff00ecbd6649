/*
 * Plays the box behind the fake HID library, which calls Answer with a report and takes the reply
 * from it. Answer strips the report id, Reply takes the mutex, and ReplyLocked records the command
 * and builds the answer from the state the setters left. One mutex guards that state, so a test
 * can change it while another thread talks to the box. While answers are held they queue up, and
 * ReleaseAnswers pushes them into the library itself.
 */
#include "tests/components/hardware/AlarmBoxSimulator.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kReportBytes = 64;
// The longest slice of a message in one answer; with the header before it, as in "RKN40,40,", it
// stays within the 64 bytes.
constexpr size_t kPartChars = 40;

AlarmBoxSimulator::Report Letters(const std::string& text)
{
    return AlarmBoxSimulator::Report(text.begin(), text.end());
}

// The decimal number the report holds from a byte position, and the position after it.
size_t NumberAt(const AlarmBoxSimulator::Report& report, size_t& position)
{
    // Without a digit at the position the result is 0 and the position stays; "KN40" read from 2
    // gives 40 and leaves the position at 4.
    size_t value = 0;
    while (position < report.size() && report[position] >= '0' && report[position] <= '9')
        value = value * 10 + size_t(report[position++] - '0');
    return value;
}

} // namespace

AlarmBoxSimulator::AlarmBoxSimulator(std::string path, unsigned short release)
    : m_path(std::move(path)), m_release(release)
{
}

AlarmBoxSimulator::~AlarmBoxSimulator()
{
    // The library was given this object's address in Plug, so it must let go of it before the
    // object is gone.
    Unplug();
}

void AlarmBoxSimulator::Plug()
{
    fake_hid_add(m_path.c_str(), 0x04D8, 0xFD37, m_release, L"Alarm box", L"Box maker", &AlarmBoxSimulator::Answer,
                 this);
}

void AlarmBoxSimulator::Unplug()
{
    fake_hid_unplug(m_path.c_str());
}

std::vector<AlarmBoxSimulator::Report> AlarmBoxSimulator::Sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::vector<AlarmBoxSimulator::Report> AlarmBoxSimulator::SentStartingWith(const std::string& head) const
{
    std::vector<Report> found;
    // Sent locks and returns a copy, so the mutex must not be held here: it cannot be locked twice
    // by one thread.
    for (const Report& report : Sent()) {
        // The size test comes first so that a report shorter than the head is not read past its
        // end.
        if (report.size() >= head.size() && std::equal(head.begin(), head.end(), report.begin()))
            found.push_back(report);
    }
    return found;
}

void AlarmBoxSimulator::SetInputs(uint16_t highLow)
{
    std::lock_guard lock(m_mutex);
    m_inputs = highLow;
}

void AlarmBoxSimulator::SetValue(int index, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    // An index outside 0 to 7 throws, a negative one too, as it turns into a huge size_t.
    m_values.at(size_t(index)) = value;
}

void AlarmBoxSimulator::SetSignal(int signal)
{
    std::lock_guard lock(m_mutex);
    m_signal = signal;
}

void AlarmBoxSimulator::SetRegistered(bool registered)
{
    std::lock_guard lock(m_mutex);
    m_registered = registered;
}

void AlarmBoxSimulator::SetFinalStatus(int code)
{
    std::lock_guard lock(m_mutex);
    m_finalStatus = code;
}

void AlarmBoxSimulator::SetIncoming(std::string text, std::string sender)
{
    std::lock_guard lock(m_mutex);
    m_incoming = std::move(text);
    m_sender = std::move(sender);
    // Set under the same lock as text and sender, so a status query cannot announce a message
    // whose text is not there yet.
    m_waiting = true;
}

void AlarmBoxSimulator::SetErrors(bool errors)
{
    std::lock_guard lock(m_mutex);
    m_errors = errors;
}

void AlarmBoxSimulator::SetSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

size_t AlarmBoxSimulator::Answer(void* context, const unsigned char* report, size_t length, unsigned char* reply,
                                 size_t capacity)
{
    // Byte 0 is the report id; the box answers without one.
    const Report command = length > 1 ? Report(report + 1, report + length) : Report();
    const Report answer = static_cast<AlarmBoxSimulator*>(context)->Reply(command);
    if (answer.empty())
        return 0;
    // A reply fills the whole report: "RKC" goes out as 3 letters and 61 zeros, or less if the
    // caller's buffer is smaller.
    const size_t n = std::min(capacity, kReportBytes);
    std::fill(reply, reply + n, 0);
    std::copy_n(answer.begin(), std::min(answer.size(), n), reply);
    return n;
}

void AlarmBoxSimulator::HoldAnswers()
{
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void AlarmBoxSimulator::ReleaseAnswers()
{
    std::vector<Report> held;
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
        held.swap(m_held);
    }
    // Outside the mutex: the fake library's answers take it.
    for (Report& answer : held) {
        // Held answers do not pass through Answer's padding, so they get their full length here.
        answer.resize(kReportBytes, 0);
        fake_hid_push(m_path.c_str(), answer.data(), answer.size());
    }
}

AlarmBoxSimulator::Report AlarmBoxSimulator::Reply(const Report& command)
{
    std::lock_guard lock(m_mutex);
    Report answer = ReplyLocked(command);
    // The command has been recorded and has changed the state by now; holding delays only the
    // delivery.
    if (m_holding && !answer.empty()) {
        m_held.push_back(std::move(answer));
        return {};
    }
    return answer;
}

AlarmBoxSimulator::Report AlarmBoxSimulator::ReplyLocked(const Report& command)
{
    // Recorded before any check, so Sent also shows what a silent box was told.
    m_sent.push_back(command);
    if (m_silent || command.size() < 2 || command[0] == 'S')
        return {};
    const char group = char(command[0]);
    const char letter = char(command[1]);
    // Comes before the commands are carried out, so an error leaves the state alone; "KN" is
    // answered with "EKN".
    if (m_errors)
        return {'E', static_cast<unsigned char>(group), static_cast<unsigned char>(letter)};
    if (group == 'B' && letter == 'B') {
        Report answer = Letters("RBB");
        // Eight values of two bytes, high byte first, follow from index 7: 7 + 2 * 8 = 23. Value 2
        // set to 0x0203 puts 2 at index 11 and 3 at index 12.
        answer.resize(23, 0);
        answer[3] = static_cast<unsigned char>(m_inputs >> 8);
        answer[4] = static_cast<unsigned char>(m_inputs & 0xFF);
        for (size_t i = 0; i < m_values.size(); ++i) {
            answer[7 + 2 * i] = static_cast<unsigned char>(m_values[i] >> 8);
            answer[8 + 2 * i] = static_cast<unsigned char>(m_values[i] & 0xFF);
        }
        return answer;
    }
    if (group != 'K')
        return {};
    char digits[8];
    switch (letter) {
    case 'A':
        std::snprintf(digits, sizeof digits, "%03d", m_signal);
        return Letters(std::string("RKA") + digits);
    case 'B': {
        // Registration at byte 4, the status code from byte 10, message waiting at byte 12.
        Report answer = Letters("RKB");
        // Positions in the note above count from 1, so byte 4 is index 3. Registered, code 0 and
        // nothing waiting reads "RKB1", five blanks, then "0,0".
        answer.resize(12, ' ');
        answer[3] = m_registered ? '1' : '0';
        answer[9] = static_cast<unsigned char>('0' + m_statusCode % 10);
        answer[10] = ',';
        answer[11] = m_waiting ? '1' : '0';
        return answer;
    }
    case 'C':
        m_waiting = false;
        return Letters("RKC");
    case 'S':
        // The final code shows in status answers only from this command on.
        m_statusCode = m_finalStatus;
        return Letters("RKS");
    case 'N':
        return MessagePart(command);
    case 'P':
        return Letters("RKP" + m_sender);
    case 'D':
    case 'T':
    case 'M':
        return Letters(std::string("RK") + letter);
    default:
        return {};
    }
}

AlarmBoxSimulator::Report AlarmBoxSimulator::MessagePart(const Report& command) const
{
    // Skips the two command letters. For a 50-character message "KN0" brings 40 characters, "KN40"
    // gives "RKN40,10," and the last 10, and "KN50" gives "RKN50,0," with no text.
    size_t position = 2;
    const size_t offset = NumberAt(command, position);
    const std::string part = offset < m_incoming.size() ? m_incoming.substr(offset, kPartChars) : std::string();
    return Letters("RKN" + std::to_string(offset) + "," + std::to_string(part.size()) + "," + part);
}
