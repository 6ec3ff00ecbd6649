/*
 * Connects a schematic to a serial port, sending queued texts and passing on the bytes that
 * arrive. Connect opens the port on its own thread; OnSyncEvent handles the posted result,
 * configures the port and starts the reader thread, which alternates between reading one byte and
 * sending one queued text. Both threads report through posted events and fire no output
 * themselves. m_stateMutex covers the hand-over of the port, m_queueMutex the send queue, and the
 * switches the reader needs are atomics. Close joins the reader before it releases the port.
 */
#include "components/hardware/CInstComPortString.h"

#include "base/StringUtils.h"
#include "catalogue/StringResources.h"
#include "components/hardware/HexText.h"
#include "components/hardware/IComPortBoard.h"
#include "components/hardware/SerialPortList.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/win/Crt.h"

#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Codes of the events that the connect and reader threads post to OnSyncEvent. tagConnect carries
// an empty text on success and "port:generation" on failure; tagSuperseded puts "S:" or "F:" in
// front of that pair.
enum Tag { tagConnect = 0, tagReceived = 2, tagLog = 3, tagSent = 4, tagTaken = 6, tagSuperseded = 100 };

enum Input {
    inPort = 0,
    inBaud = 1,
    inStopBits = 2,
    inParity = 3,
    inDataBits = 4,
    inConnect = 5,
    inClose = 6,
    inText = 7,
    inTerminator = 8,
    inSend = 9,
    inHex = 10,
    inLogging = 11,
    inClearLog = 12,
    inNoTrailingZero = 13,
    inList = 14,
    inClearQueue = 15,
};

enum Output { outOpen = 0, outReceived = 1, outSent = 2, outLog = 3, outPorts = 4, outConnecting = 5, outPending = 6 };

template <class... Args>
CString Formatted(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

// Device bytes are joined to a text, never formatted: a 0 byte or a '%' stays what it is.
CString Quoted(const char* before, const CString& text)
{
    return CString(before) + "\"" + text + "\"\r\n";
}

CString ReceivedLog(const CString& text, bool hex)
{
    // Hex text has two digits for each byte, so a length of 2 is one byte and a length of 6 is
    // logged as 3 bytes.
    const int n = text.GetLength();
    if (hex)
        return n == 2 ? Quoted("Received 1 byte of hex : ", text)
                      : Quoted(Formatted("Received %d bytes of hex : ", n / 2), text);
    return n == 1 ? Quoted("Received 1 byte : ", text) : Quoted(Formatted("Received %d bytes : ", n), text);
}

// The decimal value of the piece of "a:b[:c]" at index, 0 when missing.
int PieceValue(const CString& text, size_t index)
{
    std::vector<CString> pieces;
    SplitString(text, pieces, ":", true, false);
    return index < pieces.size() ? crt::atoi(pieces[index]) : 0;
}

// Waits on the stop descriptor alone: a hung-up device makes the reader wait out its
// slice instead of spinning on it.
void WaitOutSlice(int stopFd, int ms)
{
    pollfd fd{stopFd, POLLIN, 0};
    poll(&fd, 1, ms);
}

} // namespace

CInstComPortString::CInstComPortString(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstComPortBase(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstComPortString::~CInstComPortString()
{
    // Close raises the generation, so a connect still under way cannot hand its port over; the
    // flag set next makes that thread return without posting. Both must come before the join.
    Close();
    {
        std::lock_guard lock(m_stateMutex);
        m_destroying = true;
    }
    // Its open never blocks; what it opens now it closes itself, posting nothing.
    if (m_connectThread.joinable())
        m_connectThread.join();
}

CString CInstComPortString::GetTypeName() { return LoadStringResource(21012); }
CString CInstComPortString::GetTypeDescription() { return LoadStringResource(21011); }

void CInstComPortString::Unregister()
{
    CInstComPortBase::Unregister();
    Close();
}

void CInstComPortString::OnAttach()
{
    m_logging = InputBoolean(inLogging);
    m_hex = InputBoolean(inHex);
    // An unlinked input counts as off, whatever value its connector would give.
    m_noTrailingZero = IsInputLinked(inNoTrailingZero) && InputBoolean(inNoTrailingZero);
    m_log.Empty();
    Fire(outLog);
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < GetOutputCount(); ++output) {
        // outSent stands for a finished write, not for a value to be read again, so attaching does
        // not fire it.
        if (output == outSent)
            continue;
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(id);
    }
}

bool CInstComPortString::WantsValueOnLink(int16_t input)
{
    return input == inTerminator || input == inHex || input == inLogging;
}

bool CInstComPortString::R2L_GetBoolean(CallId, int16_t output)
{
    if (output == outOpen)
        return m_open;
    return output == outConnecting && m_connecting;
}

int CInstComPortString::R2L_GetInt(CallId, int16_t output)
{
    return output == outPending ? m_pendingBytes.load(std::memory_order_relaxed) : 0;
}

CString CInstComPortString::R2L_GetString(CallId, int16_t output)
{
    if (output == outReceived)
        return m_lastReceived;
    return output == outLog ? m_log : CString();
}

std::vector<int>* CInstComPortString::R2L_GetIntArray(CallId, int16_t)
{
    // The returned pointer is to a member that the next call, or an inList trigger, fills anew.
    m_portList = ListComPorts();
    return &m_portList;
}

void CInstComPortString::L2R_TriggerId(CallId, int16_t input)
{
    switch (input) {
    case inConnect: {
        const int port = InputInt(inPort);
        // m_open is set only once the port is configured. A port that was opened but refused its
        // settings therefore takes this branch too, and Connect closes it first.
        if (!m_open)
            Connect(port);
        else if (port == m_portNumber)
            Log(Formatted("COM%d already open\r\n", m_portNumber));
        else
            Log(Formatted("Close COM%d before opening COM%d\r\n", m_portNumber, port));
        break;
    }
    case inClose:
        Close();
        ClearSendQueue();
        break;
    case inClearQueue: ClearSendQueue(); break;
    case inTerminator: ReadTerminator(); break;
    case inSend:
        ReadTerminator();
        if (m_open)
            QueueSend(InputString(inText));
        else
            Log("Cannot send data as port is not open\r\n");
        break;
    case inHex: m_hex = InputBoolean(inHex); break;
    case inLogging: m_logging = InputBoolean(inLogging); break;
    case inNoTrailingZero: m_noTrailingZero = IsInputLinked(inNoTrailingZero) && InputBoolean(inNoTrailingZero); break;
    case inClearLog: ClearLog(); break;
    case inList:
        m_portList = ListComPorts();
        Fire(outPorts);
        break;
    default: break;
    }
}

void CInstComPortString::Connect(int port)
{
    // Allows one connect at a time. The flag stays set until OnSyncEvent has handled the connect
    // thread's result, so past this check no connect thread is still using m_port.
    if (m_connecting) {
        Log(Formatted("Cannot connect to COM%d while connecting to another port\r\n", port));
        return;
    }
    m_connecting = true;
    Fire(outConnecting);
    if (m_port)
        Close();
    Log(Formatted("Trying to connect to COM%d\r\n", port));
    // The previous connect has posted its result already (connecting was cleared by it).
    if (m_connectThread.joinable())
        m_connectThread.join();
    int generation = 0;
    {
        // Read after the Close above, which raises the generation; a number taken earlier would
        // make OpenPort discard its own port as superseded.
        std::lock_guard lock(m_stateMutex);
        generation = m_generation;
    }
    m_connectThread = std::thread([this, port, generation] { OpenPort(port, generation); });
}

void CInstComPortString::OpenPort(int port, int generation)
{
    const std::string path = FindSerialPortPath(port);
    // A port number without a path is reported just like a failed open.
    std::unique_ptr<SerialPort> opened = path.empty() ? nullptr : SerialPort::Open(path);
    const bool ok = opened != nullptr;
    int tag = tagConnect;
    CString text;
    {
        std::lock_guard lock(m_stateMutex);
        if (m_destroying)
            return; // opened closes as it goes
        // Comparing the generation and adopting the port happen under one lock, so a Close comes
        // either before both, and the port is dropped, or after both, and Close finds the port to
        // release.
        if (generation == m_generation) {
            if (ok) {
                m_port = std::move(opened);
                m_portNumber = port;
            } else {
                text = Formatted("%d:%d", port, generation);
            }
        } else {
            tag = tagSuperseded;
            text = Formatted(ok ? "S:%d:%d" : "F:%d:%d", port, generation);
            opened.reset();
        }
    }
    // Posted outside the state lock: the UI thread may hold the queue's drain while it
    // waits for that lock in Close.
    PostText(tag, text);
}

void CInstComPortString::OnSyncEvent(SyncEvent* event)
{
    const CString* text = event->GetString();
    switch (event->GetCode()) {
    case tagConnect:
        if (!text)
            break;
        if (!text->IsEmpty()) {
            Log(Formatted("Connect Failed on COM%d\r\n", PieceValue(*text, 0)));
            m_open = false;
            Fire(outOpen);
        } else {
            ConfigurePort();
        }
        // Cleared only after ConfigurePort: the outputs fired there may trigger another connect,
        // which has to be refused until this one is complete.
        m_connecting = false;
        Fire(outConnecting);
        break;
    case tagReceived:
        if (!text)
            break;
        // Stored before anything fires, because whatever is triggered by outReceived reads the
        // text back through R2L_GetString. With a board attached the text goes there and
        // outReceived stays silent.
        m_lastReceived = *text;
        if (m_board)
            m_board->AppendReceived(*text);
        else
            Fire(outReceived);
        Log(ReceivedLog(*text, m_hex));
        break;
    case tagLog:
        if (text)
            Log(*text);
        break;
    case tagSent: Fire(outSent); break;
    case tagTaken: Fire(outPending); break;
    case tagSuperseded:
        if (!text)
            break;
        // The letter comes first here, so the port is piece 1: "F:3:5" logs COM3, while the "3:5"
        // of a failed tagConnect has it at piece 0.
        Log(Formatted(text->Left(1) == "F" ? "Ignored: connect failed COM%d\r\n" : "Ignored: connect success COM%d\r\n",
                      PieceValue(*text, 1)));
        // Close leaves this flag alone, so after closing during an open, new connects are refused
        // until the abandoned one has reported here.
        m_connecting = false;
        Fire(outConnecting);
        break;
    default: break;
    }
}

void CInstComPortString::ConfigurePort()
{
    ClearSendQueue();
    // A Close can come between the connect thread's post and this call, and it takes the port
    // away.
    if (!m_port) {
        Log("Closed before complete");
        m_open = false;
        Fire(outOpen);
        return;
    }
    DcbSettings dcb;
    // Baud rate and data bits have fallbacks for an unlinked input; stop bits and parity take
    // whatever the input returns.
    dcb.baudRate = uint32_t(IsInputLinked(inBaud) ? InputInt(inBaud) : m_defaultBaudRate);
    dcb.stopBits = uint8_t(InputInt(inStopBits));
    dcb.parity = uint8_t(InputInt(inParity));
    dcb.byteSize = uint8_t(IsInputLinked(inDataBits) ? InputInt(inDataBits) : 8);
    if (!m_port->Configure(dcb)) {
        Log("Failed to set configuration for port\r\n");
        m_open = false;
        Fire(outOpen);
        return; // the port stays held until the next close
    }
    m_open = true;
    Fire(outOpen);
    ReadTerminator();
    Log(Formatted("COM%d:Open\r\n", m_portNumber));
    // The reader must start with an empty queue, so texts queued while the outputs above were
    // firing are dropped. It starts last, when the terminator setting is in place too.
    ClearSendQueue();
    StartReader();
}

void CInstComPortString::StartReader()
{
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0)
        return;
    // The reader gets the port itself and does not go through m_port, because Close moves m_port
    // out while the reader may still be running.
    m_reader = std::thread([this, port = m_port.get()] { ReaderLoop(*port); });
}

void CInstComPortString::StopReader()
{
    // There may be a port but no reader, as after a failed configuration.
    if (!m_reader.joinable())
        return;
    // The write makes the descriptor readable, which ends the reader's waits. Nothing reads it
    // back, so it stays signalled for later polls too. It is closed only after the join, as the
    // reader polls it until then.
    const uint64_t one = 1;
    (void)!write(m_stopFd, &one, sizeof one);
    m_reader.join();
    close(m_stopFd);
    m_stopFd = -1;
}

void CInstComPortString::Close()
{
    // The generation and the port change together, so that a connect thread adopts no
    // port after a close; the rest runs outside the lock, since firing the outputs may
    // bring a trigger back into this component.
    std::unique_ptr<SerialPort> port;
    {
        std::lock_guard lock(m_stateMutex);
        // Raised even when no port is held, so that closing during an open abandons it: an
        // OpenPort started with generation 4 finds 5 and posts tagSuperseded.
        ++m_generation;
        port = std::move(m_port);
    }
    if (!port) {
        Log("Trying to close but No COM port open\r\n");
        return;
    }
    Log(Formatted("Trying to close COM%d\r\n", m_portNumber));
    // The reader works on this port object, so it has to be joined before port.reset().
    StopReader();
    m_open = false;
    Fire(outOpen);
    port.reset();
    Log(Formatted("COM%d:Closed\r\n", m_portNumber));
    m_portNumber = -1;
}

void CInstComPortString::QueueSend(const CString& text)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_sendQueue.push_back(text);
        // Counts characters of text, not bytes on the wire: "0A0B" in hex mode adds 4 though it
        // sends 2 bytes. The lock guards this load and store against the reader's subtraction;
        // R2L_GetInt reads without it.
        m_pendingBytes.store(m_pendingBytes.load(std::memory_order_relaxed) + text.GetLength(),
                             std::memory_order_relaxed);
    }
    // Fired after the lock is released, since a trigger coming back to send or clear takes the
    // same lock.
    Fire(outPending);
}

void CInstComPortString::ClearSendQueue()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_sendQueue.clear();
        m_pendingBytes.store(0, std::memory_order_relaxed);
    }
    Fire(outPending);
}

void CInstComPortString::ClearLog()
{
    m_log.Empty();
    Fire(outLog);
}

void CInstComPortString::ReadLogSwitch() { m_logging = InputBoolean(inLogging); }

void CInstComPortString::ReadTerminator()
{
    // Only whether input 8 is linked counts; its value is never read.
    m_terminator.store(0, std::memory_order_relaxed);
    // With the input unlinked, the reader gathers bytes up to a 0 byte and posts them as one text;
    // with it linked, each byte is posted as a text of its own.
    m_terminatorActive.store(!IsInputLinked(inTerminator), std::memory_order_relaxed);
}

std::vector<int> CInstComPortString::ListComPorts()
{
    std::vector<int> numbers;
    for (const SerialPortEntry& port : ListSerialPorts())
        numbers.push_back(port.number);
    return numbers;
}

void CInstComPortString::ReaderLoop(SerialPort& port)
{
    pollfd stop{m_stopFd, POLLIN, 0};
    // A timeout of 0 only tests the stop descriptor; the waiting is done in ReadByte. A queued
    // text may thus wait for one read slice before it is taken.
    while (poll(&stop, 1, 0) == 0) {
        ReadByte(port);
        CString text;
        bool taken = false;
        {
            std::lock_guard lock(m_queueMutex);
            if (!m_sendQueue.empty()) {
                text = m_sendQueue.front();
                m_sendQueue.pop_front();
                m_pendingBytes.store(m_pendingBytes.load(std::memory_order_relaxed) - text.GetLength(),
                                     std::memory_order_relaxed);
                // An empty text can be queued too, and in plain mode may still send its trailing 0
                // byte, so a flag rather than the length tells that one was taken.
                taken = true;
            }
        }
        if (taken) {
            PostSyncEvent(new SyncEventBool(true, tagTaken));
            // Written outside the lock, so that QueueSend and ClearSendQueue need not wait for a
            // slow port.
            SendText(port, text);
        }
    }
}

void CInstComPortString::ReadByte(SerialPort& port)
{
    const auto start = std::chrono::steady_clock::now();
    uint8_t byte = 0;
    switch (port.ReadByte(byte, m_stopFd, kReadTimeoutMs)) {
    case SerialRead::byte: break;
    case SerialRead::hungUp: {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Waits only for the rest of the slice: with a slice of 100 ms and 30 spent, 70 remain.
        // The minimum of 1 matters because poll returns at once on 0 and waits without limit on a
        // negative timeout.
        WaitOutSlice(m_stopFd, int(std::max<long long>(kReadTimeoutMs - spent, 1)));
        return;
    }
    default: return;
    }
    const CString byteText = m_hex.load(std::memory_order_relaxed) ? ByteToHexText(byte) : CString(char(byte));
    if (!m_terminatorActive.load(std::memory_order_relaxed)) {
        PostText(tagReceived, byteText);
        return;
    }
    // The terminator is not part of the text: the bytes 0x48 0x69 0x00 post "Hi", or "4869" in hex
    // mode. Two terminators in a row post an empty text.
    if (byte == uint8_t(m_terminator.load(std::memory_order_relaxed))) {
        PostText(tagReceived, m_accumulator);
        m_accumulator.Empty();
    } else {
        m_accumulator += byteText;
    }
}

void CInstComPortString::SendText(SerialPort& port, const CString& text)
{
    // Read once, so that a text is converted and logged in the same mode even if the switch
    // changes during the write.
    const bool hex = m_hex.load(std::memory_order_relaxed);
    std::vector<uint8_t> bytes;
    int counted = 0;
    if (hex) {
        bytes = HexTextToBytes(std::string_view(text.GetString(), size_t(text.GetLength())));
        counted = int(bytes.size());
    } else {
        bytes.assign(text.GetString(), text.GetString() + text.GetLength());
        // The added 0 byte is left out of the logged count: "Hi" sends 3 bytes and logs 2.
        if (!m_noTrailingZero.load(std::memory_order_relaxed))
            bytes.push_back(0);
        counted = text.GetLength();
    }
    // The time allowed grows with the bytes really sent, including the trailing 0.
    const int timeout = kWriteMsPerByte * int(bytes.size()) + kWriteConstantMs;
    if (!port.Write(bytes.data(), bytes.size(), m_stopFd, timeout)) {
        PostLog("Sending data failed\r\n");
        return;
    }
    PostSyncEvent(new SyncEventBool(true, tagSent));
    PostLog(Quoted(Formatted(hex ? "Sent %d bytes of hex : " : "Sent %d bytes : ", counted), text));
}

void CInstComPortString::PostLog(const CString& text)
{
    // Tested again in Log when the event arrives, so switching logging off also drops lines
    // already posted.
    if (m_logging.load(std::memory_order_relaxed))
        PostText(tagLog, text);
}

void CInstComPortString::PostText(int tag, const CString& text)
{
    PostSyncEvent(new SyncEventString(text, tag));
}

void CInstComPortString::Log(const CString& text)
{
    if (!m_logging.load(std::memory_order_relaxed))
        return;
    // m_log has no lock, so the connect and reader threads must post their lines instead of
    // calling this. It grows until ClearLog or OnAttach empties it.
    m_log += text;
    Fire(outLog);
}

// What is triggered may call back into this component before this returns, so callers update their
// state first and hold no lock.
void CInstComPortString::Fire(int output)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(NextTriggerId());
}

// A missing connector reads as 0 here, and as false or an empty text in the two methods below.
int CInstComPortString::InputInt(int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetInt(NextTriggerId()) : 0;
}

bool CInstComPortString::InputBoolean(int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector && connector->R2L_GetBoolean(NextTriggerId());
}

CString CInstComPortString::InputString(int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetString(NextTriggerId()) : CString();
}

bool CInstComPortString::IsInputLinked(int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector && !connector->GetLinks().empty();
}
