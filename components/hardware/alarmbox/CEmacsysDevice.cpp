/*
 * Drives the alarm box with fixed-size reports whose first letters name a command. Callers pass
 * the gate in BeginOperation and then call a command method, which sets a pending flag or a phase
 * and writes the report. The reader thread decodes the answer, stores its data and then clears the
 * flag or moves the phase on, and the caller polls for that before the next step. Sending runs
 * through phases 2 to 6, 9999 and 1111, receiving through 1 to 4 and 1111; negative phases mean
 * failure. Commands set their phase before writing, so a quick answer is not overwritten.
 */
#include "components/hardware/alarmbox/CEmacsysDevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace {

// The box's time-outs, in failed attempts to begin an operation of the last kind.
constexpr int kIOAttempts = 10;
// The limits are compared with >, so with 5 the sixth refused attempt drops the flag and still
// answers false; the seventh can begin.
constexpr int kStatusAttempts = 5;
constexpr int kSignalAttempts = 10;
constexpr int kPhaseAttempts = 100;
// Nine digits give at most 999,999,999; a tenth could pass 2,147,483,647.
constexpr int kMaxDecimalDigits = 9; // keeps a parsed number inside an int
// Parts 0 to 3 of 40 characters make up the 160 of kMaxTextChars.
constexpr int kLastRequestedPart = 3;

// Builds the form the hardware key has once it is lower-cased, such as
// "vid_04d8&pid_fd37&rev_1000". The caller looks for its key inside this text, so a key without
// the revision matches any revision.
CString LowerIdOf(const HidDeviceInfo& info)
{
    CString id;
    id.Format("vid_%04x&pid_%04x&rev_%04x", unsigned(info.vendorId), unsigned(info.productId),
              unsigned(info.releaseNumber));
    return id;
}

// The box counts report bytes from the report id; the library's reads start after it.
unsigned char ByteAt(const unsigned char* bytes, size_t length, size_t position)
{
    // Position 1 is bytes[0]. A position beyond the report reads as 0, which lets the decoders
    // take short reports without length checks of their own: in a 3-byte report, position 4 gives
    // 0.
    return position >= 1 && position - 1 < length ? bytes[position - 1] : 0;
}

// The text from a byte position up to the first 0 byte or the report's end.
CString TextFrom(const unsigned char* bytes, size_t length, size_t position)
{
    if (position < 1 || position - 1 >= length)
        return {};
    const unsigned char* first = bytes + position - 1;
    // The search stops at the report's end, so a text that fills the report needs no 0 byte.
    const unsigned char* end = std::find(first, bytes + length, 0);
    return CString(reinterpret_cast<const char*>(first), int(end - first));
}

// Leading decimal digits of the text, at most kMaxDecimalDigits; 0 without any.
int DecimalOf(const CString& text)
{
    int value = 0;
    for (int i = 0; i < text.GetLength() && i < kMaxDecimalDigits; ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9')
            break;
        value = value * 10 + (ch - '0');
    }
    return value;
}

// A report with the command's letters from byte 1; the rest stays 0.
struct OutputReport {
    // Size starts at 1 because byte 0 is the report id, left at 0. Put does not check the bounds,
    // so callers cap their text: two letters and a number of 62 characters end exactly at byte 64.
    std::array<unsigned char, CEmacsysDevice::kReportBytes> bytes{};
    size_t size = 1;

    void Put(char ch) { bytes[size++] = static_cast<unsigned char>(ch); }
    void Put(const CString& text)
    {
        for (int i = 0; i < text.GetLength(); ++i)
            Put(text[i]);
    }
};

OutputReport Command(char group, char command)
{
    OutputReport report;
    report.Put(group);
    report.Put(command);
    return report;
}

} // namespace

CEmacsysDevice::~CEmacsysDevice()
{
    // The reader must be joined before its std::thread member is destroyed; destroying a joinable
    // thread ends the process.
    Close();
}

bool CEmacsysDevice::OpenByHardwareId(const char* key)
{
    // Kept once bound; while the library is missing, the next call tries to bind again.
    if (!m_api)
        m_api = BindHidApi();
    if (!m_api || IsOpen())
        return false;
    CString wanted(key);
    wanted.MakeLower();
    // Zero for vendor and product lists all HID devices, so the choice rests on the id text alone.
    HidDeviceInfo* devices = m_api->enumerate(0, 0);
    const HidDeviceInfo* match = nullptr;
    for (const HidDeviceInfo* info = devices; info && !match; info = info->next) {
        if (info->path && LowerIdOf(*info).Find(wanted) >= 0)
            match = info;
    }
    if (match) {
        // With a handle of its own, the reader can wait in a read without the mutex, and writers
        // are not held up by it.
        std::lock_guard lock(m_handleMutex);
        m_writeHandle = m_api->openPath(match->path);
        m_readHandle = m_api->openPath(match->path);
        if (m_writeHandle && m_readHandle) {
            m_readFailed.store(false);
            // The release store comes after both handles are set, so a reader that sees the box
            // open also sees its read handle.
            m_open.store(true, std::memory_order_release);
        } else {
            CloseHandles(); // half open is of no use: one handle alone would leak
        }
    }
    // Freed only after both opens, because match->path points into this list.
    if (devices)
        m_api->freeEnumeration(devices);
    return match != nullptr;
}

bool CEmacsysDevice::Start()
{
    if (!IsOpen())
        OpenByHardwareId(kHardwareKey);
    if (!IsOpen())
        return false;
    if (!m_reader.joinable()) {
        // Close leaves the stop flag set; without this reset a new reader would end at once.
        m_stop.store(false);
        m_reader = std::thread([this] { Run(); });
    }
    OutputReport report;
    report.Put('S');
    Write(report.bytes.data());
    // Tells whether the box is open, not whether the start report was written.
    return IsOpen();
}

void CEmacsysDevice::Close()
{
    // The order matters: stop, join, then close, so that no read is running on a handle being
    // closed. The reader notices the flag after at most about one 20 ms slice.
    m_stop.store(true);
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id())
        m_reader.join();
    {
        // Waits for a write in progress; a writer that gets the mutex afterwards finds the box
        // closed.
        std::lock_guard lock(m_handleMutex);
        m_open.store(false, std::memory_order_release);
        CloseHandles();
    }
    m_readFailed.store(false);
    m_signal.store(kNoSignal);
    m_registered.store(false);
    m_statusCode.store(0);
    m_messageWaiting.store(false);
    m_partCounter.store(0);
    m_sentPartCounter.store(0);
    // Any phase other than 0 keeps BeginOperation refusing, so a transfer left from the old link
    // would block the next one.
    SetSendPhase(0);
    SetReceivePhase(0);
    m_statusPending.store(false);
    m_signalPending.store(false);
    m_ioPending.store(false);
    m_attempts.store(0);
}

void CEmacsysDevice::CloseHandles()
{
    // The pointer is nulled as it is handed over, so a second call closes nothing. With no handles
    // m_api is not touched, which covers a box whose library was never bound.
    if (m_readHandle)
        m_api->close(std::exchange(m_readHandle, nullptr));
    if (m_writeHandle)
        m_api->close(std::exchange(m_writeHandle, nullptr));
}

bool CEmacsysDevice::Write(const unsigned char* report)
{
    std::lock_guard lock(m_handleMutex);
    if (!IsOpen() || !m_writeHandle)
        return false;
    // The whole 65-byte buffer goes out whatever the command's length, and a shorter count is a
    // failure.
    return m_api->write(m_writeHandle, report, kReportBytes) == int(kReportBytes);
}

void CEmacsysDevice::Run()
{
    while (!m_stop.load())
        ReadResponse();
}

void CEmacsysDevice::ReadResponse()
{
    // Sleeps instead of spinning while there is nothing to read. After a read error the thread
    // idles here until Close, which clears the error.
    if (!IsOpen() || m_readFailed.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kReadSliceMs));
        return;
    }
    unsigned char report[kReportBytes] = {};
    // The read handle stays valid until Close has joined this thread.
    const int got = m_api->readTimeout(m_readHandle, report, kReportBytes, kReadSliceMs);
    // Zero is a plain time-out and changes nothing.
    if (got < 0)
        m_readFailed.store(true);
    else if (got > 0)
        DecodeResponse(report, size_t(got));
}

// Answers true when the box is open and idle, and records the kind; it sets no pending flag or
// phase, which is left to the command that follows. Signal, sending and receiving also need a
// registered box. Finished and failed phases count as busy, so the send phase has to be set back
// to 0 before anything else can begin.
bool CEmacsysDevice::BeginOperation(int kind)
{
    const bool open = IsOpen();
    const bool busy = !open || SendPhase() != 0 || ReceivePhase() != 0 || StatusPending() || SignalPending() ||
                      IOPending() || (kind > kOpStatus && !Registered());
    if (!busy) {
        m_attempts.store(0);
        m_lastKind.store(kind);
        return true;
    }
    // Only refusals of the kind begun last are counted, so polling for other kinds does not
    // shorten its time-out.
    if (open && kind == m_lastKind.load()) {
        m_attempts.fetch_add(1);
        ExpireTimeouts();
    }
    return false;
}

void CEmacsysDevice::ExpireTimeouts()
{
    const int attempts = m_attempts.load();
    int send = SendPhase();
    int receive = ReceivePhase();
    // Pending flags expire only while both phases are 0, and at most one per call, I/O first.
    if (send == 0 && receive == 0) {
        if (IOPending()) {
            if (attempts > kIOAttempts)
                m_ioPending.store(false);
        } else if (StatusPending()) {
            if (attempts > kStatusAttempts)
                m_statusPending.store(false);
        } else if (SignalPending() && attempts > kSignalAttempts) {
            m_signalPending.store(false);
        }
        return;
    }
    if (attempts <= kPhaseAttempts)
        return;
    // Only the phase seen expires: an answer the reader decoded meanwhile wins.
    if (send > 0)
        m_sendPhase.compare_exchange_strong(send, -2, std::memory_order_acq_rel);
    if (receive > 0)
        m_receivePhase.compare_exchange_strong(receive, -1, std::memory_order_acq_rel);
}

void CEmacsysDevice::ExchangeIO(uint16_t mask)
{
    // The reader cannot join itself, so its read error is turned into a close here, on the
    // caller's thread. The gate below then refuses, because the box is closed.
    if (m_readFailed.load())
        Close();
    if (!BeginOperation(kOpIO))
        return;
    // Set before the write: set after it, the flag could overwrite the reader's clear and hold the
    // gate shut until the time-out.
    m_ioPending.store(true);
    OutputReport report = Command('B', 'B');
    // The low byte goes first: a mask of 0x0102 puts 0x02 in byte 3 and 0x01 in byte 4. The reply
    // carries its two input bytes the other way round.
    report.Put(char(mask & 0xFF));
    report.Put(char(mask >> 8));
    Write(report.bytes.data());
}

bool CEmacsysDevice::QuerySignal()
{
    if (!IsOpen())
        return false;
    // The gate is not consulted here. If the write fails the flag stays set, until refused
    // attempts expire it or Close clears it.
    m_signalPending.store(true);
    return Write(Command('K', 'A').bytes.data());
}

bool CEmacsysDevice::QueryStatus()
{
    if (!IsOpen())
        return false;
    m_statusPending.store(true);
    return Write(Command('K', 'B').bytes.data());
}

bool CEmacsysDevice::DeleteMessage(bool remove)
{
    // Sets no phase itself; the answer to it clears the waiting flag and returns the receive phase
    // to 0.
    OutputReport report = Command('K', 'C');
    report.Put(remove ? '1' : '0');
    return Write(report.bytes.data());
}

bool CEmacsysDevice::PrepareSend()
{
    if (!IsOpen()) {
        SetSendPhase(-1);
        return false;
    }
    // The box's answer moves this to 3.
    SetSendPhase(2);
    if (Write(Command('K', 'D').bytes.data()))
        return true;
    SetSendPhase(-1);
    return false;
}

bool CEmacsysDevice::SendNumber(const CString& number)
{
    // An empty number counts as a failed send, so a caller that polls the phase sees it.
    if (!IsOpen() || number.IsEmpty()) {
        SetSendPhase(-1);
        return false;
    }
    OutputReport report = Command('K', 'T');
    report.Put(number.Left(kMaxNumberChars)); // the 0 byte after a shorter one is already there
    SetSendPhase(4);
    if (Write(report.bytes.data()))
        return true;
    SetSendPhase(-1);
    return false;
}

bool CEmacsysDevice::SendTextPart()
{
    if (!IsOpen()) {
        SetSendPhase(-1);
        return false;
    }
    CString part;
    int lengthField = 0;
    {
        std::lock_guard lock(m_textMutex);
        m_outgoing = m_outgoing.Left(kMaxTextChars);
        // A text of 120 characters goes out with the heads "0,50,", "50,50," and "100,21,", the
        // last being 20 characters and their 0 byte. A remainder of exactly 50 takes this branch
        // and leaves nothing outstanding.
        if (m_outgoing.GetLength() >= kSendPartChars) {
            part = m_outgoing.Left(kSendPartChars);
            m_outgoing = m_outgoing.Mid(kSendPartChars);
            lengthField = kSendPartChars;
        } else {
            part = std::exchange(m_outgoing, CString());
            lengthField = part.GetLength() + 1; // counts the 0 byte that ends the text
        }
    }
    CString head;
    // The offset follows the parts the box has acknowledged, as the counter rises only when an
    // answer arrives. The part has already left m_outgoing, and a failed write does not put it
    // back.
    head.Format("%d,%d,", kSendPartChars * m_sentPartCounter.load(), lengthField);
    OutputReport report = Command('K', 'M');
    report.Put(head);
    report.Put(part); // the terminating 0 bytes are the report's zeros
    SetSendPhase(6);
    if (Write(report.bytes.data()))
        return true;
    SetSendPhase(-1);
    return false;
}

bool CEmacsysDevice::FinishSend()
{
    if (!IsOpen()) {
        SetSendPhase(-1);
        return false;
    }
    // Waits for the final answer, which turns it into 1111.
    SetSendPhase(9999);
    if (Write(Command('K', 'S').bytes.data()))
        return true;
    SetSendPhase(-1);
    return false;
}

bool CEmacsysDevice::RequestMessagePart()
{
    if (!IsOpen()) {
        SetReceivePhase(-1);
        return false;
    }
    CString head;
    // The offsets asked for are 0, 40, 80 and 120; the cap holds the last one there if the counter
    // runs higher.
    head.Format("%d,40,", kReceivePartChars * std::min(m_partCounter.load(), kLastRequestedPart));
    OutputReport report = Command('K', 'N');
    report.Put(head);
    SetReceivePhase(1);
    if (Write(report.bytes.data()))
        return true;
    SetReceivePhase(-1);
    return false;
}

bool CEmacsysDevice::RequestSender()
{
    if (!IsOpen()) {
        SetReceivePhase(-1);
        return false;
    }
    // The answer stores the sender and then sets 1111.
    SetReceivePhase(4);
    if (Write(Command('K', 'P').bytes.data()))
        return true;
    SetReceivePhase(-1);
    return false;
}

bool CEmacsysDevice::StartSend(const CString& text, const CString& number)
{
    {
        std::lock_guard lock(m_textMutex);
        m_outgoing = text.Left(kMaxTextChars);
    }
    // Reset before the first part is sent, so that its offset is 0.
    m_sentPartCounter.store(0);
    return SendNumber(number);
}

bool CEmacsysDevice::StartReceive()
{
    // A failed receive, with its negative phase, may start again; a finished one must first be set
    // back to 0.
    if (ReceivePhase() > 0)
        return false;
    if (!IsOpen()) {
        SetReceivePhase(-1);
        return false;
    }
    {
        std::lock_guard lock(m_textMutex);
        m_messageText.Empty();
    }
    m_partCounter.store(0);
    return RequestMessagePart();
}

CString CEmacsysDevice::MessageText() const
{
    std::lock_guard lock(m_textMutex);
    return m_messageText;
}

CString CEmacsysDevice::Sender() const
{
    std::lock_guard lock(m_textMutex);
    return m_sender;
}

bool CEmacsysDevice::HasOutgoingText() const
{
    std::lock_guard lock(m_textMutex);
    return !m_outgoing.IsEmpty();
}

void CEmacsysDevice::DecodeResponse(const unsigned char* bytes, size_t length)
{
    // Reports that begin with neither R nor E are ignored, an empty one included, since it reads
    // as 0.
    const char kind = char(ByteAt(bytes, length, 1));
    const char group = char(ByteAt(bytes, length, 2));
    const char command = char(ByteAt(bytes, length, 3));
    if (kind == 'R')
        DecodeReply(group, command, bytes, length);
    else if (kind == 'E')
        DecodeError(group, command);
}

void CEmacsysDevice::DecodeReply(char group, char command, const unsigned char* bytes, size_t length)
{
    if (group == 'B' && command == 'B') {
        // Bit i of the low byte is input i, and the high byte fills inputs 8 to 15: a low byte of
        // 0x05 turns on inputs 0 and 2.
        const unsigned char low = ByteAt(bytes, length, 5);
        const unsigned char high = ByteAt(bytes, length, 4);
        for (int i = 0; i < 8; ++i) {
            m_inputBits[size_t(i)].store(((low >> i) & 1) != 0);
            m_inputBits[size_t(i + 8)].store(((high >> i) & 1) != 0);
        }
        // Eight values of two bytes, high byte first, at positions 8 and 9 up to 22 and 23; 0x01
        // and 0x2C give 300.
        for (size_t i = 0; i < kValueCount; ++i)
            m_values[i].store(ByteAt(bytes, length, 8 + 2 * i) << 8 | ByteAt(bytes, length, 9 + 2 * i));
        // Cleared last, so a caller that sees the flag drop finds the new inputs and values in
        // place.
        m_ioPending.store(false);
        return;
    }
    // This answer is also accepted with a 0 byte in place of the group, so it is handled before
    // the K check.
    if (command == 'D' && (group == 'K' || group == 0)) {
        SetSendPhase(3);
        return;
    }
    if (group != 'K')
        return;
    switch (command) {
    case 'A':
        m_signal.store(DecimalOf(TextFrom(bytes, length, 4).Left(3)));
        m_signalPending.store(false);
        break;
    case 'B':
        m_registered.store(ByteAt(bytes, length, 4) == '1');
        // The number ends at its first non-digit: with "3,1" from byte 10 the code is 3, and the 1
        // in byte 12 says that a message waits.
        m_statusCode.store(DecimalOf(TextFrom(bytes, length, 10)));
        m_messageWaiting.store(ByteAt(bytes, length, 12) == '1');
        m_statusPending.store(false);
        break;
    case 'C':
        m_messageWaiting.store(false);
        SetReceivePhase(0);
        break;
    case 'T':
        SetSendPhase(5);
        break;
    case 'M':
        // Counted before the phase changes, because a caller that sees 5 may send the next part at
        // once and takes its offset from this counter.
        m_sentPartCounter.fetch_add(1);
        SetSendPhase(5);
        break;
    case 'S':
        SetSendPhase(1111);
        break;
    case 'N':
        DecodeMessagePart(TextFrom(bytes, length, 4));
        break;
    case 'P': {
        std::lock_guard lock(m_textMutex);
        m_sender = TextFrom(bytes, length, 4);
    }
        // Set after the text, so whoever sees 1111 reads the new sender.
        SetReceivePhase(1111);
        break;
    default:
        break;
    }
}

void CEmacsysDevice::DecodeMessagePart(const CString& payload)
{
    // Skips two leading fields and keeps later commas: "0,40,Hello, you" yields "Hello, you",
    // whose 10 characters end the message. A payload with fewer than two commas is taken whole.
    const int first = payload.Find(',');
    const int second = first < 0 ? -1 : payload.Find(',', first + 1);
    const CString part = (second < 0 ? payload : payload.Mid(second + 1)).Left(kReceivePartChars);
    {
        // A box sending parts nobody asked for cannot grow the text past one message.
        std::lock_guard lock(m_textMutex);
        m_messageText += part.Left(kMaxTextChars - m_messageText.GetLength());
    }
    // A part under 40 characters ends the message, and so does part 3. A message of exactly 40
    // characters therefore leads to one more request.
    if (part.GetLength() < kReceivePartChars || m_partCounter.load() == kLastRequestedPart) {
        SetReceivePhase(3);
    } else {
        // Raised before phase 2 is visible, since that phase invites the request that reads the
        // counter.
        m_partCounter.fetch_add(1);
        SetReceivePhase(2);
    }
}

// Ends the refused operation at once instead of leaving it to the time-outs: queries just drop
// their flag, transfers go to -1.
void CEmacsysDevice::DecodeError(char group, char command)
{
    if (group == 'B' && command == 'B') {
        m_ioPending.store(false);
        return;
    }
    if (group != 'K')
        return;
    switch (command) {
    case 'A':
        m_signalPending.store(false);
        break;
    case 'B':
        m_statusPending.store(false);
        break;
    case 'D':
    case 'T':
    case 'M':
    case 'S':
        SetSendPhase(-1);
        break;
    case 'N':
    case 'P':
    case 'C':
        SetReceivePhase(-1);
        break;
    default:
        break;
    }
}
