/*
 * Gets a colour from the user in steps: a trigger stores its call id and asks for a UI turn,
 * RunUiRequest opens the dialog there, and Answered receives the result. Answered does not assign
 * a confirmed colour itself; it records a state change, and the colour takes effect in SetData,
 * which also fires output 0.
 */
#include "components/gui/colour/CInstColourDialog.h"

#include "components/gui/colour/ColourStateData.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

constexpr int16_t kShowInput = 0, kAlphaInput = 1, kInitialInput = 2;
constexpr int16_t kColourOutput = 0, kChosenOutput = 1, kCancelledOutput = 2;

} // namespace

CInstColourDialog::~CInstColourDialog()
{
    // The dialog's callback holds a bare this, so it must be detached before the component goes.
    // Requests are switched off first, so that none opens a dialog after the detach.
    m_request.SetActive(false);
    m_dialog.Detach();
}

void CInstColourDialog::LoadBin(CArchive& ar, int16_t)
{
    BYTE r = 0, g = 0, b = 0;
    ar >> r >> g >> b;
    m_chosen = COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16;
}

void CInstColourDialog::SaveBin(CArchive& ar)
{
    // The casts keep the low byte of each shift: 0x00204080 is written as 0x80, 0x40, 0x20, the
    // order LoadBin reads.
    ar << BYTE(m_chosen) << BYTE(m_chosen >> 8) << BYTE(m_chosen >> 16);
}

void CInstColourDialog::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != kShowInput)
        return;
    // The id is stored before the request is made, since RunUiRequest reads it on the UI thread;
    // release pairs with the acquire there.
    m_incoming.store(id, std::memory_order_release);
    m_request.Ask();
}

void CInstColourDialog::RunUiRequest()
{
    const CallId incoming = m_incoming.load(std::memory_order_acquire);
    CConnectorIn* initialInput = GetInputConnector(kInitialInput);
    const Gdiplus::ARGB* initial = initialInput ? initialInput->R2L_GetColor(NextTriggerId()) : nullptr;
    // The id is captured by value: triggers that arrive while the dialog is open overwrite
    // m_incoming, yet a cancel still answers with the id that opened it.
    m_dialog.Open(initial ? Gdiplus::Color(*initial).ToCOLORREF() : 0,
                  [this, incoming](std::optional<COLORREF> colour) { Answered(colour, incoming); });
}

void CInstColourDialog::Answered(std::optional<COLORREF> colour, CallId incoming)
{
    if (!colour) {
        mouse_steps::Fire(*this, kCancelledOutput, incoming);
        return;
    }
    RecordStateChange(std::make_unique<CColorDialogStateData>(*colour));
    // The comparison relies on a zero top byte on both sides, which the session, the record and
    // LoadBin each provide.
    if (m_chosen != *colour)
        return; // not applied
    mouse_steps::FireFresh(*this, kChosenOutput);
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

Gdiplus::ARGB* CInstColourDialog::R2L_GetColor(CallId id, int16_t)
{
    CConnectorIn* alphaInput = GetInputConnector(kAlphaInput);
    const bool linked = alphaInput && alphaInput->GetLinkCount() > 0;
    const Gdiplus::ARGB alpha = linked ? Gdiplus::ARGB(alphaInput->R2L_GetInt(id)) & 0xFF : 0xFF;
    Gdiplus::Color colour;
    // COLORREF has red in the low byte and ARGB has blue there, so the value is converted:
    // 0x000000FF becomes 0xFFFF0000 when opaque.
    colour.SetFromCOLORREF(m_chosen);
    m_output = alpha << 24 | (colour.GetValue() & 0xFFFFFFu);
    return &m_output;
}

void CInstColourDialog::SetData(CStateData* state)
{
    const auto* record = dynamic_cast<const CColorDialogStateData*>(state);
    if (!record)
        return;
    m_chosen = record->GetColour();
    mouse_steps::FireFresh(*this, kColourOutput);
}

CStateData* CInstColourDialog::GetData()
{
    // A fresh record for each call; no pointer to it is kept here, so the caller has to own it.
    return new CColorDialogStateData(m_chosen);
}

void CInstColourDialog::OnRemove()
{
    m_request.SetActive(false);
    m_dialog.Detach();
    CInst::OnRemove();
}

void CInstColourDialog::OnReinsert()
{
    CInst::OnReinsert();
    m_request.SetActive(true);
}
