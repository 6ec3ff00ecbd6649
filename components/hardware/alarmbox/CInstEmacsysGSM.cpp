#include "components/hardware/alarmbox/CInstEmacsysGSM.h"

#include "catalogue/StringResources.h"
#include "components/hardware/alarmbox/CEmacsysDevice.h"
#include "components/hardware/alarmbox/EmacsysBoxList.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

namespace {

enum Input { inBox = 0, inText = 1, inNumber = 2, inQueue = 3, inRemoveOldest = 4, inRemoveAll = 5 };
enum Output { outConnection = 0, outSignal = 1, outStatus = 2, outWaiting = 3, outTexts = 4, outSenders = 5 };

constexpr int kSendWaitSteps = 50;
constexpr int kSignalPollSteps = 200;
constexpr int kStatusPollSteps = 20;
constexpr int kStatusSending = 1;
constexpr int kStatusFailed = 2;
constexpr int kStatusKept = 3; // a failed send leaves this code of the box as it is
constexpr int kPhaseDone = 1111;
constexpr int kPhaseFinalStatus = 2222;
constexpr int kPhaseDeleting = 9999;
constexpr const char* kErrorPrefix = "ERROR:";

} // namespace

CInstEmacsysGSM::CInstEmacsysGSM(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstEmacsysGSM::~CInstEmacsysGSM() = default;

CString CInstEmacsysGSM::GetTypeName() { return LoadStringResource(21630); }
CString CInstEmacsysGSM::GetTypeDescription() { return LoadStringResource(21629); }

void CInstEmacsysGSM::OnAttach()
{
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(id);
}

void CInstEmacsysGSM::UpdateInputProperties(int16_t)
{
    m_number = InputInt(inBox);
    if (!EmacsysBoxList::Get().Find(m_number))
        m_number = 0;
    Fire(outConnection);
}

bool CInstEmacsysGSM::WantsValueOnLink(int16_t input)
{
    return input == inBox;
}

int CInstEmacsysGSM::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case outConnection: return m_connection;
    case outSignal: return m_shownSignal == CEmacsysDevice::kNoSignal ? -1 : m_shownSignal;
    case outStatus: return m_sendStatus;
    case outWaiting:
        return int(m_outgoingTexts.size()) + (m_sendStatus == kStatusSending && m_sendWait > kSendWaitSteps ? 1 : 0);
    default: return 0;
    }
}

std::vector<CString>* CInstEmacsysGSM::R2L_GetStringArray(CallId, int16_t output)
{
    switch (output) {
    case outTexts: return &m_receivedTexts;
    case outSenders: return &m_senders;
    default: return nullptr;
    }
}

void CInstEmacsysGSM::L2R_TriggerId(CallId, int16_t input)
{
    switch (input) {
    case inBox:
        if (std::shared_ptr<CEmacsysDevice> box = SelectBox()) {
            ReceiveStep(*box);
            SendStep(*box);
            PollStep(*box);
        }
        break;
    case inQueue: QueueMessage(); break;
    case inRemoveOldest:
        if (!m_receivedTexts.empty()) {
            m_receivedTexts.erase(m_receivedTexts.begin());
            m_senders.erase(m_senders.begin());
            Fire(outTexts);
            Fire(outSenders);
        }
        break;
    case inRemoveAll:
        if (!m_receivedTexts.empty()) {
            m_receivedTexts.clear();
            m_senders.clear();
            Fire(outTexts);
            Fire(outSenders);
        }
        break;
    default: break;
    }
}

std::shared_ptr<CEmacsysDevice> CInstEmacsysGSM::SelectBox()
{
    const int number = InputInt(inBox);
    std::shared_ptr<CEmacsysDevice> box = EmacsysBoxList::Get().Find(number);
    m_number = box ? number : 0;
    const int connection = box ? int(box->IsOpen()) + int(box->Registered()) : 0;
    if (connection != m_connection) {
        m_connection = connection;
        Fire(outConnection);
    }
    return box;
}

void CInstEmacsysGSM::QueueMessage()
{
    if (!EmacsysBoxList::Get().Find(m_number))
        return;
    const CString text = InputString(inText);
    const CString number = InputString(inNumber);
    if (text.IsEmpty() || number.IsEmpty())
        return;
    m_outgoingTexts.push_back(text.Left(CEmacsysDevice::kMaxTextChars));
    m_outgoingNumbers.push_back(number.Left(CEmacsysDevice::kMaxNumberChars));
    Fire(outWaiting);
}

void CInstEmacsysGSM::ReceiveStep(CEmacsysDevice& box)
{
    if (box.MessageWaiting() && box.BeginOperation(CEmacsysDevice::kOpReceiving)) {
        box.StartReceive();
        return;
    }
    switch (box.ReceivePhase()) {
    case 2: box.RequestMessagePart(); break;
    case 3: box.RequestSender(); break;
    case kPhaseDone:
        StoreReceived(box.MessageText(), box.Sender());
        box.SetReceivePhase(kPhaseDeleting);
        box.DeleteMessage(true);
        break;
    case -1:
        StoreReceived(kErrorPrefix + box.MessageText(), kErrorPrefix + box.Sender());
        box.SetReceivePhase(0);
        break;
    default: break;
    }
}

void CInstEmacsysGSM::StoreReceived(const CString& text, const CString& sender)
{
    m_receivedTexts.push_back(text);
    m_senders.push_back(sender);
    Fire(outTexts);
    Fire(outSenders);
}

void CInstEmacsysGSM::SendStep(CEmacsysDevice& box)
{
    // The gate is asked even while a message is out: its refusals are what times out a
    // box that stopped answering.
    if (!m_outgoingTexts.empty() && box.BeginOperation(CEmacsysDevice::kOpSending) &&
        m_sendStatus != kStatusSending) {
        box.SetSendPhase(1);
        m_sendWait = 0;
        m_sendStatus = kStatusSending;
        Fire(outStatus);
        return;
    }
    switch (box.SendPhase()) {
    case 1: box.PrepareSend(); break;
    case 3:
        if (m_sendWait <= kSendWaitSteps) {
            ++m_sendWait;
        } else if (!m_outgoingTexts.empty()) {
            const CString text = m_outgoingTexts.front();
            const CString number = m_outgoingNumbers.front();
            m_outgoingTexts.erase(m_outgoingTexts.begin());
            m_outgoingNumbers.erase(m_outgoingNumbers.begin());
            box.StartSend(text, number);
        }
        break;
    case 5:
        if (box.HasOutgoingText()) {
            box.SendNextPart();
        } else {
            SetSendStatus(kStatusSending);
            box.FinishSend();
        }
        break;
    case kPhaseDone:
        box.SetSendPhase(kPhaseFinalStatus);
        box.QueryStatus();
        m_statusPolls = 0;
        break;
    case kPhaseFinalStatus:
        if (box.StatusPending())
            break;
        if (box.StatusCode() == kStatusSending) {
            box.QueryStatus();
            m_statusPolls = 0;
        } else {
            SetSendStatus(box.StatusCode());
            FinishSend(box);
        }
        break;
    case -2:
        SetSendStatus(kStatusFailed);
        FinishSend(box);
        break;
    case -1:
        if (m_sendStatus != kStatusKept)
            SetSendStatus(kStatusFailed);
        FinishSend(box);
        break;
    default: break;
    }
}

void CInstEmacsysGSM::FinishSend(CEmacsysDevice& box)
{
    box.SetSendPhase(0);
    Fire(outWaiting);
}

void CInstEmacsysGSM::SetSendStatus(int status)
{
    if (status == m_sendStatus)
        return;
    m_sendStatus = status;
    Fire(outStatus);
}

void CInstEmacsysGSM::PollStep(CEmacsysDevice& box)
{
    bool statusDue = false;
    if (m_signalPolls >= kSignalPollSteps || box.SignalPending()) {
        const bool wasPending = box.SignalPending();
        if (box.BeginOperation(CEmacsysDevice::kOpSignal)) {
            box.QuerySignal();
            m_signalPolls = 0;
        }
        if (wasPending && !box.SignalPending()) {
            m_signalPolls = 0;
            statusDue = true;
        }
    }
    if ((m_statusPolls >= kStatusPollSteps || statusDue) && box.BeginOperation(CEmacsysDevice::kOpStatus)) {
        box.QueryStatus();
        m_statusPolls = 0;
    }
    if (box.StatusCode() == kStatusFailed && m_sendStatus != kStatusFailed) {
        m_sendStatus = kStatusFailed;
        Fire(outStatus);
    }
    if (box.Signal() != m_shownSignal) {
        m_shownSignal = box.Signal();
        Fire(outSignal);
    }
    ++m_statusPolls;
    ++m_signalPolls;
}

void CInstEmacsysGSM::Fire(int output)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(NextTriggerId());
}

int CInstEmacsysGSM::InputInt(int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetInt(NextTriggerId()) : 0;
}

CString CInstEmacsysGSM::InputString(int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetString(NextTriggerId()) : CString();
}
