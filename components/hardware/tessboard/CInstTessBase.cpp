/*
 * Ties a peripheral component to one spur of a board and passes its commands and payloads across.
 * A trigger on input 0 reads the link code, gives up the old claims, tries the new spur and queues
 * the attach command; other inputs become commands while linked. Board access follows one pattern:
 * take the list's lock, find the board by number, use it before the lock goes. The board's own
 * methods take that lock again, so it has to be re-entrant. Outputs are fired after it is
 * released.
 */
#include "components/hardware/tessboard/CInstTessBase.h"

#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/tessboard/CInstTessboard.h"
#include "components/hardware/tessboard/TessBadge.h"
#include "components/hardware/tessboard/TessProtocol.h"
#include "components/hardware/tessboard/TessboardList.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineLock.h"

namespace {

constexpr int kBuzzerType = 1;
constexpr unsigned kPairRefusalId = 22003;

CString Text(std::string_view text)
{
    return CString(text.data(), int(text.size()));
}

} // namespace

// Only a reference to the kind is kept, so the TessKind must outlive the component.
CInstTessBase::CInstTessBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                             const TessKind& kind)
    : CInst(typeId, synth, parent, x, y), m_kind(kind)
{
    TrackNewInstance();
}

CInstTessBase::~CInstTessBase()
{
    LeaveBoard();
}

CString CInstTessBase::GetTypeName() { return LoadStringResource(m_kind.titleId + 2); }
CString CInstTessBase::GetTypeDescription() { return LoadStringResource(m_kind.titleId + 1); }

void CInstTessBase::OnAttach()
{
    FireAll();
}

// The destructor leaves the board again; by then the number is 0, so that second call touches no
// board.
void CInstTessBase::Unregister()
{
    CInst::Unregister();
    LeaveBoard();
}

void CInstTessBase::OnReinsert()
{
    CInst::OnReinsert();
    // Unregister dropped the board, so the link has to be resolved afresh.
    L2R_TriggerId(NextTriggerId(), 0);
}

void CInstTessBase::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInst::Draw(graphics, x, y, zoom, drawFlags);
    if (graphics && m_refused)
        tess_badge::Draw(*graphics, *this, x, y, zoom);
}

PanelHitInfo* CInstTessBase::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point || !m_refused || !tess_badge::Hits(*this, *point))
        return nullptr;
    tess_badge::MarkHit(m_hit);
    return &m_hit;
}

void CInstTessBase::SchematicMouseEvent(CMouseEvent* event)
{
    if (!event || event->kind != mouseLDown || !m_refused)
        return;
    if (!tess_badge::Hits(*this, Gdiplus::PointF(event->x, event->y)))
        return;
    event->claimed = true;
    ShowRefusal();
}

void CInstTessBase::ShowRefusal()
{
    tess_badge::ShowMessage(kPairRefusalId, tess_badge::kPairText);
}

void CInstTessBase::UpdateInputProperties(int16_t input)
{
    if (input != 0)
        return;
    L2R_TriggerId(NextTriggerId(), 0);
    // ResolveBoard writes the refusal only when it finds a board, so without a link the badge has
    // to be cleared here.
    if (!IsInputLinked(*this, 0))
        m_refused = false;
}

bool CInstTessBase::WantsValueOnLink(int16_t input)
{
    return input == 0;
}

bool CInstTessBase::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 0 && IsLinked();
}

void CInstTessBase::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 0) {
        ResolveBoard();
        SendAttach();
        if (IsLinked())
            OnBoardData(id);
        return;
    }
    SendAttach();
    if (IsLinked())
        SendCommand(input);
}

// Kinds that claim nothing, and the buzzer kind, pass here without reserving anything on the
// board.
bool CInstTessBase::AcceptsBoard(CInstTessboard& board, int spur)
{
    switch (m_kind.claim) {
    case SpurClaim::pairShared: return board.ClaimPairedSpur(spur, true);
    case SpurClaim::pairAlone: return board.ClaimPairedSpur(spur, false);
    default: return true;
    }
}

void CInstTessBase::OnDetached(CInstTessboard*, int) {}

void CInstTessBase::OnBoardLost()
{
    // Values are reset before the outputs fire, so whoever reads them in answer gets the reset
    // ones.
    ResetValues();
    FireAll();
}

void CInstTessBase::OnBoardFound()
{
    // Input 0 is left out because it would enter ResolveBoard again.
    TriggerInputs(1, GetInputCount() - 1);
}

void CInstTessBase::ResolveBoard()
{
    // Read through the link to the board under the engine lock, which a board's links go
    // under when it is destroyed; never under the board list's lock.
    const int code = ReadLinkCode();
    const int spur = tess::LinkSpur(code);
    const int number = tess::LinkBoardNumber(code);
    // A board that left the list is gone for the peripheral too: it was linked, so it
    // is lost, whether or not the old board can still be found.
    const int oldNumber = m_boardNumber;
    CInstTessboard* oldBoard = nullptr;
    CInstTessboard* newBoard = nullptr;
    {
        TessboardList& list = TessboardList::Get();
        auto lock = list.Lock();
        oldBoard = m_boardNumber ? list.Find(m_boardNumber) : nullptr;
        if (oldBoard) {
            // The old claim goes before the new one is tried. A peripheral that holds spur 1 alone
            // and is relinked to spur 2 would otherwise be refused by its own claim, as the two
            // form a pair.
            oldBoard->ReleaseSpur(m_spur);
            oldBoard->ReleaseBuzzer(m_spur + 1);
        }
        const int oldSpur = m_spur;
        m_boardNumber = 0;
        // A code of 0 or a spur outside 1 to 5 counts as no board, and so does a refusal below.
        CInstTessboard* board = code != 0 && spur >= 1 && spur <= 5 ? list.Find(number) : nullptr;
        if (board) {
            m_refused = !AcceptsBoard(*board, spur);
            if (!m_refused) {
                m_boardNumber = number;
                // Stored from 0, sent from 1: spur 3 in the link code is kept as 2, and
                // GetCommandPrefix adds the 1 back.
                m_spur = spur - 1;
                newBoard = board;
            }
        }
        if (!newBoard) {
            m_spur = 0;
            m_attachSent = false;
            // oldBoard is null here when there was no earlier board or it has left the list, so an
            // override must allow for that.
            OnDetached(oldBoard, oldSpur);
        }
    }
    // The lock is gone by now, so the two pointers are compared but not followed. The callbacks
    // may fire outputs into other components.
    if (newBoard && (newBoard != oldBoard || number != oldNumber))
        OnBoardFound();
    else if (!newBoard && oldNumber != 0)
        OnBoardLost();
}

int CInstTessBase::ReadLinkCode()
{
    EngineLockScope lock;
    return InputInt(0);
}

void CInstTessBase::SendAttach()
{
    TessboardList& list = TessboardList::Get();
    auto lock = list.Lock();
    CInstTessboard* board = m_boardNumber ? list.Find(m_boardNumber) : nullptr;
    if (!board || m_attachSent)
        return;
    board->QueuePending(Text(tess::kAttachCommand) + GetCommandPrefix());
    m_attachSent = true;
}

void CInstTessBase::LeaveBoard()
{
    TessboardList& list = TessboardList::Get();
    auto lock = list.Lock();
    CInstTessboard* board = m_boardNumber ? list.Find(m_boardNumber) : nullptr;
    // The claims and the silencing command need m_spur, so it is cleared only afterwards.
    // ReleaseBuzzer does nothing unless this very spur holds the buzzer.
    if (board) {
        board->ReleaseSpur(m_spur);
        board->ReleaseBuzzer(m_spur + 1);
        if (m_kind.typeCode == kBuzzerType) // silence the tone it leaves behind
            board->QueueReport(tess::PeripheralCommand(m_spur + 1, kBuzzerType, "0000"));
    }
    m_boardNumber = 0;
    m_spur = 0;
    m_attachSent = false;
}

CString CInstTessBase::GetCommandPrefix() const
{
    if (!IsLinked())
        return CString();
    return tess::HexByte(m_spur + 1) + tess::HexByte(m_kind.typeCode);
}

bool CInstTessBase::SendPayload(const CString& payload)
{
    TessboardList& list = TessboardList::Get();
    auto lock = list.Lock();
    CInstTessboard* board = m_boardNumber ? list.Find(m_boardNumber) : nullptr;
    if (!board)
        return false;
    return board->QueueReport(Text(tess::kPeripheralCommand) + GetCommandPrefix() + payload);
}

CString CInstTessBase::BoardPayload()
{
    TessboardList& list = TessboardList::Get();
    auto lock = list.Lock();
    CInstTessboard* board = m_boardNumber ? list.Find(m_boardNumber) : nullptr;
    if (!board)
        return CString();
    const CString payload = board->GetSpurPayload(m_spur);
    // A payload too short to decode is reported like a missing one, so a kind has just the empty
    // text to test for.
    return payload.GetLength() >= m_kind.minimumDigits ? payload : CString();
}

bool CInstTessBase::BoardIsSerial()
{
    TessboardList& list = TessboardList::Get();
    auto lock = list.Lock();
    CInstTessboard* board = m_boardNumber ? list.Find(m_boardNumber) : nullptr;
    return board && board->IsSerial();
}

void CInstTessBase::Fire(int output)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(NextTriggerId());
}

void CInstTessBase::FireAll()
{
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(id);
}

// The inputs share one id, marking them as one event. With input 0 alone the range is 1 to 0 and
// nothing runs.
void CInstTessBase::TriggerInputs(int first, int last)
{
    const CallId id = NextTriggerId();
    for (int input = first; input <= last; ++input)
        L2R_TriggerId(id, int16_t(input));
}

// The leading :: reaches the free functions, which the methods of the same name would hide.
int CInstTessBase::InputInt(int input) { return ::InputInt(*this, input); }
float CInstTessBase::InputFloat(int input) { return ::InputFloat(*this, input); }
bool CInstTessBase::InputBoolean(int input) { return ::InputBoolean(*this, input); }
CString CInstTessBase::InputString(int input) { return ::InputString(*this, input); }
