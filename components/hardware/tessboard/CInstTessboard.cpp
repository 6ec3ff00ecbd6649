/*
 * Drives one I/O board over USB or, for names starting with COM, through a hidden serial port
 * component. Triggers on the inputs become text commands in a queue; replies come back through
 * GetLastReport and OnReport, which store the values and fire the outputs that changed. On
 * connecting, the board registers in the shared list, and peripherals find it there by the number
 * in its link codes. The list's lock guards the serial queue, the pending commands, the spur
 * payloads and the claims. Tick paces the serial side, while AfterPoll watches for stalls and
 * repeats the output mask.
 */
#include "components/hardware/tessboard/CInstTessboard.h"

#include "base/COptions.h"
#include "catalogue/StringResources.h"
#include "components/hardware/CInstComPortString.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/tessboard/TessBadge.h"
#include "components/hardware/tessboard/TessProtocol.h"
#include "components/hardware/tessboard/TessboardList.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/Crt.h"

#include <algorithm>

namespace {

// Bits take inputs 2 to 5 and channels 6 to 13. Several methods calculate with these numbers, so
// the groups must stay contiguous and in this order.
enum Input { inConnect = 0, inName = 1, inFirstBit = 2, inFirstChannel = 6, inValue = 14 };
enum Output {
    outConnected = 0,
    outStatus = 1,
    outFirstB = 2,
    outFirstA = 6,
    outFirstD = 10,
    // Sits directly before the spur outputs, so OnReport can write outInvisible + spur: spur 1
    // gives 14 + 1 = 15, the first spur output.
    outInvisible = 14,
    outFirstSpur = 15,
};

constexpr int kSerialPortType = 586;
constexpr int kSerialBaudRate = 115200;
// Ticks between two serial commands, and before one-shot commands may go.
constexpr int kPacingTicks = 3;
constexpr int kEnableTicks = 50;
constexpr int kMaxNameLength = 24;
constexpr unsigned kStallMessageId = 22002;
const char* const kProductPrefix = "Tessboard";
const char* const kManufacturer = "Brackwater";

CString Text(std::string_view text)
{
    return CString(text.data(), int(text.size()));
}

// A one-character board name is a board number; a character that is no digit names 0.
int DigitValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool Contains(const CString& text, const CString& part)
{
    return text.Find(part.GetString()) >= 0;
}

} // namespace

CInstTessboard::CInstTessboard(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstHID(typeId, synth, parent, x, y),
      m_serialPort(std::make_unique<CInstComPortString>(kSerialPortType, synth, nullptr, 0, 0))
{
    m_serialPort->SetDefaultBaudRate(kSerialBaudRate);
    m_serialPort->SetNoTrailingZero(true);
    m_serialPort->SetHexMode(true);
    // The port is handed this board's address, so it must not outlive the board.
    m_serialPort->SetBoard(this);
    m_serialPort->ReadLogSwitch();
    TrackNewInstance();
}

CInstTessboard::~CInstTessboard()
{
    // Links go first, then the list entry through which peripherals find the board, and the port
    // last, while the board's members still exist.
    UnlinkOutputs();
    LeaveList();
    m_serialPort.reset();
}

CString CInstTessboard::GetTypeName() { return LoadStringResource(22001); }
CString CInstTessboard::GetTypeDescription() { return LoadStringResource(22000); }

void CInstTessboard::Unregister()
{
    CInstHID::Unregister();
    LeaveList();
}

void CInstTessboard::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInstHID::Draw(graphics, x, y, zoom, drawFlags);
    if (graphics && m_needsClick)
        tess_badge::Draw(*graphics, *this, x, y, zoom);
}

PanelHitInfo* CInstTessboard::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point || !tess_badge::Hits(*this, *point))
        return nullptr;
    tess_badge::MarkHit(m_hit);
    return &m_hit;
}

void CInstTessboard::SchematicMouseEvent(CMouseEvent* event)
{
    if (!event || event->kind != mouseLDown || !m_needsClick)
        return;
    if (!tess_badge::Hits(*this, Gdiplus::PointF(event->x, event->y)))
        return;
    event->claimed = true;
    tess_badge::ShowMessage(kStallMessageId, tess_badge::kStallText);
}

void CInstTessboard::UpdateInputProperties(int16_t input)
{
    // Relinking the connect or name input does not reconnect; that takes a trigger on the connect
    // input.
    if (WantsValueOnLink(input))
        L2R_TriggerId(NextTriggerId(), input);
}

void CInstTessboard::UpdateOutputProperties(int16_t output)
{
    CInstHID::UpdateOutputProperties(output);
    // Makes the next reply fire the spur outputs even where the payload is unchanged, so a newly
    // linked component gets its value.
    m_outputsRelinked = true;
}

bool CInstTessboard::WantsValueOnLink(int16_t input)
{
    return input >= inFirstBit;
}

bool CInstTessboard::R2L_GetBoolean(CallId, int16_t output)
{
    if (output == outConnected)
        return Connected();
    if (output >= outFirstB && output < outFirstB + 4)
        return m_bBits[size_t(output - outFirstB)];
    if (output >= outFirstD && output < outFirstD + 4)
        return m_dBits[size_t(output - outFirstD)];
    return false;
}

int CInstTessboard::R2L_GetInt(CallId, int16_t output)
{
    if (output == outStatus)
        return tess::LinkCode(m_boardNumber, kSpurs);
    if (output >= outFirstSpur && output < outFirstSpur + 4)
        return tess::LinkCode(m_boardNumber, output - outFirstSpur + 1);
    if (output >= outFirstA && output <= outFirstD) // output 10 reads the fifth value
        return m_aValues[size_t(output - outFirstA)];
    return 0;
}

float CInstTessboard::R2L_GetFloat(CallId, int16_t)
{
    return 0;
}

CString CInstTessboard::R2L_GetString(CallId, int16_t output)
{
    if (output != outStatus)
        return CString();
    if (Connected() && m_transport == serial)
        return "Bluetooth Acquired (no other version info available when using Bluetooth)";
    if (Connected()) {
        CString status;
        status.Format(", version %d.%d rev %d, %d spurs supported, extid %d", m_versionMajor, m_versionMinor,
                      m_revision.load(), m_spurCount, tess::LinkCode(m_boardNumber, kSpurs));
        return m_boardName + status;
    }
    if (m_transport == serial && PortFlag(5))
        return "Bluetooth connecting...";
    return CString();
}

void CInstTessboard::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inConnect) {
        // Must come before ConnectBoard, which overwrites m_transport: the old connection has to
        // be closed by the transport that opened it.
        DisconnectBoard();
        m_stallCount = 0;
        m_maskPending = false;
        ConnectBoard();
    } else if (input >= inFirstBit && input < inFirstChannel) {
        // Input 4 stands for bit 1 << 2 = 4, so a mask of 1 becomes 5 when it turns on and returns
        // to 1 when it turns off.
        const int bit = 1 << (input - inFirstBit);
        m_outputMask = InputBoolean(*this, input) ? m_outputMask | bit : m_outputMask & ~bit;
        // The new mask carries all four bits, so masks still waiting in the queue are out of date.
        RemoveQueuedReports(Text(tess::kMaskCommand));
        SendMask();
    } else if (input >= inFirstChannel && input < inValue) {
        // One channel command carries every channel, so when a single event triggers several
        // channel inputs with the same id, only the first of them sends.
        if (id != m_valuesCallId)
            SendChannels(id);
        m_valuesCallId = id;
    } else if (input == inValue) {
        QueueReport(tess::ValueCommand(InputValue()));
    }
}

void CInstTessboard::SendMask()
{
    QueueReport(tess::MaskCommand(m_outputMask));
}

void CInstTessboard::SendChannels(CallId)
{
    std::array<int, tess::kChannels> channels{};
    for (int n = 0; n < tess::kChannels; ++n)
        channels[size_t(n)] = InputInt(*this, inFirstChannel + n);
    const CString text = tess::ChannelCommand(InputValue(), channels);
    RemoveQueuedReports(Text(tess::kChannelCommand));
    QueueReport(text);
}

int CInstTessboard::InputValue()
{
    // A missing link is sent as its own marker value rather than as whatever reading the input
    // would give.
    return IsInputLinked(*this, inValue) ? InputInt(*this, inValue) : tess::kUnlinkedValue;
}

void CInstTessboard::ConnectBoard()
{
    const CString name = InputString(*this, inName);
    m_transport = name.Left(3) == "COM" ? serial : usb;
    m_comPort = -1;
    if (m_transport == serial) {
        // "COM12" gives port 12. The call only starts the connection; SerialTick notices the open
        // port and does the rest, whereas ConnectUsb finishes within the call.
        m_comPort = crt::atoi(name.Mid(3).GetString());
        m_serialPort->Connect(m_comPort);
        Fire(outStatus);
        return;
    }
    ConnectUsb(name);
}

void CInstTessboard::ConnectUsb(CString name)
{
    RefreshDeviceList();
    // Counts only the boards of this family, not every device listed. With a foreign device at 0
    // and boards at 1 and 2, the name "1" picks the device at index 2.
    int k = 0;
    for (size_t i = 0; i < Products().size(); ++i) {
        const CString& product = Products()[i];
        if (product.Left(9) != kProductPrefix || Manufacturers()[i] != kManufacturer)
            continue;
        // Skips the nine letters of the prefix and the one character after them.
        const CString boardName = product.Mid(10, kMaxNameLength);
        const bool byNumber = name.GetLength() == 1 && DigitValue(name.GetString()[0]) == k;
        // An empty name takes the first board found.
        const bool matches = name.IsEmpty() || byNumber || boardName == name;
        ++k;
        if (!matches)
            continue;
        name = boardName;
        // Has AfterPoll send the output mask again once some polls have passed.
        m_maskPending = true;
        m_maskDelay = 0;
        Connect(int(i));
        break;
    }
    if (!Connected())
        return;
    m_boardName = name;
    GetOptions().boardConnection = name;
    QueryVersionAndRegister();
}

void CInstTessboard::DisconnectBoard()
{
    // No board revision is remembered, so the first H reply after reconnecting counts as a change
    // and fires the status output.
    m_revision = -1;
    if (m_transport == usb) {
        Disconnect();
        return;
    }
    if (IsOpen()) {
        m_serialPort->Close();
        m_serialPort->ClearSendQueue();
        OnDisconnected();
    }
    SetConnected(false);
    Fire(outConnected);
}

void CInstTessboard::QueryVersionAndRegister()
{
    if (!Connected())
        return;
    if (m_needsClick) {
        m_needsClick = false;
        tess_badge::Repaint(*this);
    }
    QueueReport(tess::VersionQuery());
    QueueReport(tess::RegisterCommand());
    {
        TessboardList& list = TessboardList::Get();
        auto lock = list.Lock();
        // The number must be set before the spur outputs fire, because the peripherals answer by
        // reading link codes built from it.
        m_boardNumber = list.Register(this);
    }
    FireSpurOutputs();
    // Replays the bit, channel and value inputs to the new connection. The shared id lets the
    // channel inputs merge into one command.
    const CallId id = NextTriggerId();
    for (int16_t input = inFirstBit; input < GetInputCount(); ++input)
        L2R_TriggerId(id, input);
}

void CInstTessboard::Disconnect()
{
    // Keeps a second call from running OnDisconnected and its output triggers again.
    if (!IsOpen())
        return;
    CInstHID::Disconnect();
    OnDisconnected();
}

bool CInstTessboard::QueueReport(const CString& text)
{
    if (m_transport == usb)
        return CInstHID::QueueReport(text);
    auto lock = TessboardList::Get().Lock();
    // The serial stream has no report boundaries of its own, so each command carries the end
    // marker.
    m_sendQueue.push_back(text + Text(tess::kEndMarker));
    return true;
}

void CInstTessboard::QueuePending(const CString& text)
{
    auto lock = TessboardList::Get().Lock();
    // Commands gather in one text that goes out as a single report; one that is already in it is
    // not added twice.
    if (!Contains(m_pendingOnce, text))
        m_pendingOnce += text;
}

void CInstTessboard::SendPending()
{
    // Held until the text is emptied, so a command added from another thread cannot slip in after
    // the sending and be wiped unsent.
    auto lock = TessboardList::Get().Lock();
    if (!m_pendingOnce.IsEmpty())
        QueueReport(m_pendingOnce);
    m_pendingOnce.Empty();
}

void CInstTessboard::RemoveQueuedReports(const CString& text)
{
    if (m_transport == usb) {
        CInstHID::RemoveQueuedReports(text);
        return;
    }
    auto lock = TessboardList::Get().Lock();
    std::erase_if(m_sendQueue, [&](const CString& queued) { return Contains(queued, text); });
}

bool CInstTessboard::IsOpen()
{
    if (m_transport == usb)
        return Device().IsOpen();
    return m_transport == serial && PortFlag(0);
}

CString CInstTessboard::GetLastReport()
{
    if (m_transport == usb)
        return CInstHID::GetLastReport();
    const int n = m_receiveBuffer.GetLength();
    // Serial text arrives in pieces. Until the buffer ends with the marker it is kept and an empty
    // text returned, and the next piece is appended to it.
    if (n < 4 || m_receiveBuffer.Mid(n - 4) != Text(tess::kEndMarker))
        return CString();
    const CString reply = m_receiveBuffer.Left(n - 4);
    m_receiveBuffer.Empty();
    return reply;
}

void CInstTessboard::AppendReceived(const CString& text)
{
    m_receiveBuffer += text;
    // WatchSerial takes a change in this count as the sign that the board is alive.
    ++m_receiveCount;
}

void CInstTessboard::OnReport(const CString& text)
{
    // Types hold for one reply only: -1 afterwards means that the reply had no packet for that
    // spur.
    m_spurType.fill(-1);
    std::array<bool, kSpurs> changed{};
    tess::WalkReply(std::string_view(text.GetString(), size_t(text.GetLength())),
                    [&](const tess::ReplyPacket& packet) { ParsePacket(packet.letter, packet.body, changed); });
    for (int spur = 1; spur <= 4; ++spur) {
        const size_t k = size_t(spur - 1);
        // Type 9 is left out of the relink case because ParsePacket already marks it as changed
        // each time.
        if (changed[k] || (m_outputsRelinked && m_spurType[k] != 9))
            Fire(outInvisible + spur);
    }
    // The fifth spur has no output of its own; its link code is read from the status output, so
    // that one fires.
    if (m_spurType[4] != -1)
        Fire(outStatus);
    m_outputsRelinked = false;
}

void CInstTessboard::SetBit(bool& stored, bool value, int output)
{
    if (stored == value)
        return;
    // Stored before firing, since the receivers read the value back through R2L_GetBoolean.
    stored = value;
    Fire(output);
}

void CInstTessboard::ParsePacket(char letter, std::string_view body, std::array<bool, kSpurs>& changed)
{
    // The body must reach every position read here, because substr throws when its start lies past
    // the end.
    const auto hex = [&](size_t at, size_t digits) { return tess::ParseHex(body.substr(at, digits)); };
    switch (letter) {
    case 'B':
        // A byte of 05 sets bits 0 and 2, which are outputs 2 and 4.
        for (int k = 0; k < 4; ++k)
            SetBit(m_bBits[size_t(k)], (hex(0, 2) >> k) & 1, outFirstB + k);
        break;
    case 'D':
        for (int k = 0; k < 5; ++k)
            SetBit(m_dBits[size_t(k)], (hex(0, 2) >> k) & 1, k < 4 ? outFirstD + k : outInvisible);
        break;
    case 'A':
        // Each value takes four hex digits, so the third starts at digit 8. The fifth shares
        // output 10 with the first D bit, matching what R2L_GetInt reads there.
        for (int k = 0; k < 5; ++k) {
            const int v = hex(size_t(4 * k), 4);
            if (v == m_aValues[size_t(k)])
                continue;
            m_aValues[size_t(k)] = v;
            Fire(k < 4 ? outFirstA + k : outFirstD);
        }
        break;
    case 'C': {
        const int spur = hex(0, 2);
        const int type = hex(2, 2);
        // Spur numbers start at 1, and a type without a payload size is ignored before anything is
        // stored.
        if (spur < 1 || spur > kSpurs || tess::PayloadBytes(type) == 0)
            break;
        const size_t k = size_t(spur - 1);
        const CString payload = Text(body.substr(4));
        auto lock = TessboardList::Get().Lock();
        m_spurType[k] = type;
        changed[k] = payload != m_spurPayload[k] || type == 9;
        m_spurPayload[k] = payload;
        break;
    }
    case 'Z': {
        auto lock = TessboardList::Get().Lock();
        // This packet is not matched to a spur by its own content: the payload goes to the spur
        // that claimed the buzzer. Unclaimed, -1 gives -2 and the packet is dropped.
        const int k = m_buzzerSpur - 1;
        if (k < 0 || k > 3)
            break;
        const CString payload = Text(body.substr(2, 2));
        changed[size_t(k)] = payload != m_spurPayload[size_t(k)];
        m_spurPayload[size_t(k)] = payload;
        break;
    }
    case 'V':
        m_versionMajor = hex(0, 2);
        m_versionMinor = hex(2, 2);
        m_spurCount = hex(4, 2);
        // Nothing fires yet. The H reply to this query fires the status output, when version and
        // revision are both there to be read.
        QueueReport(tess::RevisionQuery());
        break;
    case 'H':
        if (hex(0, 2) != m_revision) {
            m_revision = hex(0, 2);
            Fire(outStatus);
        }
        break;
    default: break;
    }
}

void CInstTessboard::Tick()
{
    CInstHID::Tick();
    if (m_transport == serial)
        SerialTick();
}

void CInstTessboard::SerialTick()
{
    TessboardList& list = TessboardList::Get();
    // Both counters live in the list, so all serial boards share them. The count passes 3 on every
    // fourth increment, and that tick either reopens the port or sends one command.
    if (++list.PacingCounter() > kPacingTicks) {
        list.PacingCounter() = 0;
        if (m_comPort >= 0 && !PortFlag(0)) {
            m_serialPort->Connect(m_comPort);
        } else if (PortFlag(0)) {
            CString next;
            {
                // The lock covers only taking the command out; handing it to the port happens
                // outside.
                auto lock = list.Lock();
                if (!m_sendQueue.empty()) {
                    next = m_sendQueue.front();
                    m_sendQueue.pop_front();
                }
            }
            if (!next.IsEmpty())
                m_serialPort->QueueSend(next);
        }
    }
    // The counter runs on after passing the limit, so later ticks send pending commands at once
    // until a new connection restarts it.
    if (++list.EnableCounter() > kEnableTicks && m_pendingAllowed)
        SendPending();
    if (IsOpen() && !Connected()) {
        // Has to precede QueryVersionAndRegister, which returns at once while the board does not
        // count as connected.
        SetConnected(true);
        if (!m_versionQueried) {
            QueryVersionAndRegister();
            m_versionQueried = true;
            m_pendingAllowed = true;
            list.PacingCounter() = 0;
            list.EnableCounter() = 0;
        }
        Fire(outConnected);
        Fire(outStatus);
    }
}

void CInstTessboard::AfterPoll()
{
    // USB sends pending commands at each poll; serial leaves that to SerialTick and its waiting
    // time.
    if (m_transport == usb)
        SendPending();
    if (m_transport == usb)
        WatchUsb();
    else if (Connected())
        WatchSerial();
    if (!m_maskPending)
        return;
    // The mask goes out twice: when the delay is reached, and at the next poll, where the -1 leads
    // to the last branch and ends the repeat.
    if (m_maskDelay == kMaskDelayPolls) {
        m_maskDelay = -1;
        SendMask();
    } else if (m_maskDelay != -1) {
        ++m_maskDelay;
    } else {
        m_maskPending = false;
        SendMask();
    }
}

void CInstTessboard::WatchUsb()
{
    const int progress = Device().GetReadCount();
    // Counts polls in a row without a new read; a single read sets it back to 0.
    m_stallCount = progress == m_lastProgress ? m_stallCount + 1 : 0;
    m_lastProgress = progress;
    if (m_stallCount > kUsbStallPolls) {
        Device().MarkReadFailed();
        // The badge is repainted only when it first appears. It stays until
        // QueryVersionAndRegister clears it on the next connection.
        if (!m_needsClick) {
            m_needsClick = true;
            tess_badge::Repaint(*this);
        }
    }
}

void CInstTessboard::WatchSerial()
{
    const int progress = m_receiveCount;
    m_stallCount = progress == m_lastProgress ? m_stallCount + 1 : 0;
    m_lastProgress = progress;
    // A silent serial board is reconnected without asking the user, but not while the port is
    // still connecting, which would cut that attempt short.
    if (m_stallCount > kSerialStallPolls && IsOpen() && !PortFlag(5)) {
        DisconnectBoard();
        m_stallCount = 0;
        m_maskPending = false;
        ConnectBoard();
    }
}

void CInstTessboard::OnDisconnected()
{
    // Everything is cleared before the outputs fire, so peripherals that resolve their links in
    // answer no longer find this board.
    LeaveList();
    m_versionMajor = m_versionMinor = m_spurCount = 0;
    m_boardName.Empty();
    m_versionQueried = m_pendingAllowed = false;
    m_spurType.fill(-1);
    m_revision = -1;
    Fire(outStatus);
    FireSpurOutputs();
}

// A peripheral linked to a spur output reads its link code through the link on whatever
// thread fires it, under the engine lock. The links go under that lock while the board
// is still whole, so no such read reaches a board being destroyed.
void CInstTessboard::UnlinkOutputs()
{
    EngineLockScope lock;
    for (int16_t output = 0; output < GetOutputCount(); ++output) {
        CConnectorOut* connector = GetOutputConnector(output);
        while (connector && !connector->GetLinks().empty()) {
            CLink* link = connector->GetLinks().back();
            link->Destroy();
            // A link that had already left its start must not keep the loop going.
            if (!connector->GetLinks().empty() && connector->GetLinks().back() == link)
                connector->RemoveLink(link);
        }
    }
}

void CInstTessboard::LeaveList()
{
    TessboardList& list = TessboardList::Get();
    auto lock = list.Lock();
    list.Leave(this);
    m_boardNumber = 0;
    // Claims belong to one registration. Peripherals claim again when they resolve their links to
    // the new number.
    m_spurClaimed.fill(false);
    m_spurShareable.fill(false);
    m_buzzerSpur = -1;
}

void CInstTessboard::FireSpurOutputs()
{
    for (int spur = 0; spur < 4; ++spur)
        Fire(outFirstSpur + spur);
}

CString CInstTessboard::GetSpurPayload(int spurIndex) const
{
    auto lock = TessboardList::Get().Lock();
    return spurIndex >= 0 && spurIndex < kSpurs ? m_spurPayload[size_t(spurIndex)] : CString();
}

bool CInstTessboard::ClaimPairedSpur(int spur, bool shareable)
{
    if (spur < 1 || spur > 4)
        return false;
    auto lock = TessboardList::Get().Lock();
    const size_t k = size_t(spur - 1);
    // Flipping the lowest bit pairs spurs 1 with 2 and 3 with 4: spur 3 has index 2, and 2 ^ 1 = 3
    // is spur 4. Both sides must be shareable to be used together.
    const size_t other = k ^ 1;
    if (m_spurClaimed[other] && (!m_spurShareable[other] || !shareable))
        return false;
    m_spurClaimed[k] = true;
    m_spurShareable[k] = shareable;
    return true;
}

void CInstTessboard::ReleaseSpur(int spurIndex)
{
    auto lock = TessboardList::Get().Lock();
    // Takes an index from 0, unlike ReleaseBuzzer, which takes a spur number from 1. The shareable
    // flag may stay, as it is read only for a claimed spur.
    if (spurIndex >= 0 && spurIndex < 4)
        m_spurClaimed[size_t(spurIndex)] = false;
}

bool CInstTessboard::ClaimBuzzer(int spur)
{
    auto lock = TessboardList::Get().Lock();
    // The board has one buzzer claim; the spur that holds it may claim again.
    if (m_buzzerSpur != -1 && m_buzzerSpur != spur)
        return false;
    m_buzzerSpur = spur;
    return true;
}

bool CInstTessboard::ReleaseBuzzer(int spur)
{
    auto lock = TessboardList::Get().Lock();
    // A spur that does not hold the buzzer changes nothing, so peripherals of any kind may call
    // this on leaving.
    if (m_buzzerSpur != spur)
        return false;
    m_buzzerSpur = -1;
    return true;
}

// The hidden port's open (0) and connecting (5) flags.
bool CInstTessboard::PortFlag(int output)
{
    return m_serialPort->R2L_GetBoolean(0, int16_t(output));
}
