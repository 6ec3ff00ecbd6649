/*
 * Shows a text on a panel and lets the user edit it in a child window placed over it. A left press
 * in the area or a trigger on the open input leads to OpenEdit, which pulls the area, font,
 * colours and switches and creates the window. CLMGuiEdit hands the window's changes and its end
 * back to the component, which stores the text and sends triggers, either for each change or once
 * at the end. m_outputSuppressed holds that choice while the window is open, and m_idle tells the
 * drawing code when to show the text again. An open request from another thread travels in a
 * shared signal that can outlive the component.
 */
#include "components/gui/controls/CInstGuiEdit.h"

#include "components/gui/draw/UiFonts.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/win/Crt.h"

#include <string>

namespace {

constexpr int16_t kAreaInput = 1;
constexpr int16_t kFontInput = 2;
constexpr int16_t kTextColourInput = 3;
constexpr int16_t kBackColourInput = 4;
constexpr int16_t kTextInput = 5;
constexpr int16_t kSendOnEndInput = 6;
constexpr int16_t kOpenInput = 7;
constexpr int16_t kMultiLineInput = 8;
constexpr int16_t kPasswordInput = 9;
constexpr int16_t kTextOutput = 1;
constexpr int16_t kEditingOutput = 2;
constexpr int kEditControlId = 4;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kNoWrap = 4096;
constexpr int kDisplayFormatControl = 32;

// The right and bottom edges are outside, so two areas that touch never both claim a point on the
// shared edge.
bool Inside(const Gdiplus::RectF& area, float x, float y)
{
    return x >= area.X && x < area.GetRight() && y >= area.Y && y < area.GetBottom();
}

COLORREF ToColorRef(const Gdiplus::ARGB* colour, COLORREF fallback)
{
    return colour ? Gdiplus::Color(*colour).ToCOLORREF() : fallback;
}

// One filled circle per character of the text.
std::u16string PasswordDots(const CString& text)
{
    return std::u16string(size_t(text.GetLength()), u'\u25CF');
}

} // namespace

// ---- The typing window --------------------------------------------------------------------

bool CLMGuiEdit::Open(std::unique_ptr<IInPanelEditWindow> window)
{
    m_window = std::move(window);
    // A null window and a failed Create both count as ended, so a failed opening leaves the same
    // state as a closed edit.
    m_ended = !m_window || !m_window->Create();
    return !m_ended;
}

void CLMGuiEdit::Abandon()
{
    if (!IsOpen())
        return;
    // Marked as ended first, so that whatever the window reports while closing is dropped by the
    // IsOpen checks. The owner is not told, so no final trigger goes out.
    m_ended = true;
    m_window->EndEdit(false, false);
}

void CLMGuiEdit::OnTextChanged()
{
    if (IsOpen())
        m_owner->OnEditChange(m_window->GetText());
}

void CLMGuiEdit::OnEndEdit(bool tab, bool clickThrough)
{
    if (!IsOpen())
        return;
    // This must come before the owner is told: OnEditEnded sends a trigger on output 2, and a
    // receiver that pulls it then has to read false.
    m_ended = true;
    m_owner->OnEditEnded();
    m_window->EndEdit(tab, clickThrough);
}

// ---- The component ------------------------------------------------------------------------

CInstGuiEdit::CInstGuiEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstViewBase(typeId, synth, parent, x, y), m_openSignal(std::make_shared<OpenSignal>())
{
    m_openSignal->owner = this;
}

CInstGuiEdit::~CInstGuiEdit()
{
    // A posted signal may still wait for the UI thread. It keeps itself alive, and with no owner
    // it does nothing when its turn comes.
    m_openSignal->owner = nullptr;
    m_edit.Abandon();
}

void CInstGuiEdit::OnRemove()
{
    m_edit.Abandon();
    // Abandon bypasses OnEditEnded, which would otherwise set this.
    m_idle = true;
    CInstViewBase::OnRemove();
}

void CInstGuiEdit::Unregister()
{
    m_edit.Abandon();
    m_idle = true;
    CInstViewBase::Unregister();
}

void CInstGuiEdit::LoadBin(CArchive& ar, int16_t)
{
    ar >> m_text;
}

void CInstGuiEdit::SaveBin(CArchive& ar)
{
    ar << m_text;
}

CString CInstGuiEdit::R2L_GetString(CallId, int16_t output)
{
    return output == kTextOutput ? m_text : CString();
}

bool CInstGuiEdit::R2L_GetBoolean(CallId, int16_t output)
{
    return output == kEditingOutput && m_edit.IsOpen();
}

bool CInstGuiEdit::PullBoolean(CallId id, int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in && in->R2L_GetBoolean(id);
}

void CInstGuiEdit::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kTextInput) {
        // A trigger that arrives by several paths with one id pulls the text once. The id is
        // stored before the pull, so a loop that leads back here during it ends at this check.
        if (id == m_lastTextId)
            return;
        m_lastTextId = id;
        CConnectorIn* in = GetInputConnector(kTextInput);
        m_text = in ? in->R2L_GetString(id) : CString();
    } else if (input == kOpenInput) {
        RequestOpen();
    }
}

void CInstGuiEdit::RequestOpen()
{
    // The window is opened on the UI thread: directly when already there or when no such thread
    // runs, otherwise by posting the signal.
    if (!UiThread::IsRunning() || UiThread::IsUiThread()) {
        OpenEdit();
        return;
    }
    OpenSignal& signal = *m_openSignal;
    // Requests made before the UI thread has handled the first one find the flag set and merge
    // into that one post.
    if (!signal.posted.exchange(true)) {
        signal.self = m_openSignal; // a count, not an allocation
        PostToUiThread(signal);
    }
}

void CInstGuiEdit::OpenSignal::OnUiThreadSignal()
{
    // Taking the reference out breaks the signal's hold on itself, while the local copy keeps it
    // alive to the end of this call. It must happen before posted is cleared, because from then on
    // another thread may write self again.
    const std::shared_ptr<OpenSignal> keep = std::move(self);
    posted = false;
    if (CInstGuiEdit* component = owner.load())
        component->OpenEdit();
}

void CInstGuiEdit::OpenEdit()
{
    if (!Engine() || m_edit.IsOpen())
        return;
    const CallId id = NextTriggerId();
    CConnectorIn* areaIn = GetInputConnector(kAreaInput);
    const Gdiplus::RectF* area = areaIn ? areaIn->R2L_GetArea(id) : nullptr;
    CConnectorIn* view = GetInputConnector(0);
    if (!area || !view)
        return;
    // The call takes a pointer, so it gets a copy; the original width is still needed below for
    // the font scale.
    Gdiplus::RectF asked = *area;
    CSchematicControlArea* context = view->R2L_GetWndArea(NextTriggerId(), &asked, 1.0f);
    ISchematicControlParent* window = context ? context->GetParent() : nullptr;
    if (!window)
        return;
    const Gdiplus::RectF pixels = context->GetRect();
    const bool password = PullBoolean(id, kPasswordInput);
    const bool multiLine = PullBoolean(id, kMultiLineInput);

    InPanelEditRequest request;
    // Password wins over multi-line when both inputs are true, and L2R_Draw picks its format in
    // the same order.
    request.style = WS_CHILD | WS_VISIBLE |
                    (password ? ES_PASSWORD | ES_AUTOHSCROLL : multiLine ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL);
    request.rect = RECT{crt::FloatToInt(pixels.X + 1.5f), crt::FloatToInt(pixels.Y + 1.5f),
                        crt::FloatToInt(pixels.GetRight() - 0.5f), crt::FloatToInt(pixels.GetBottom() - 0.5f)};
    request.controlId = kEditControlId;
    request.fontFamily = "Arial";
    CConnectorIn* fontIn = GetInputConnector(kFontInput);
    if (const Gdiplus::Font* font = fontIn ? fontIn->R2L_GetFont(NextTriggerId(), 1.0f) : nullptr) {
        request.fontFamily = NarrowFamilyName(*font);
        request.fontStyle = font->GetStyle();
        // The scale is pixels per panel unit: an area 20 wide shown 200 pixels wide gives 10, so a
        // font of size 1.5 becomes (1.5 + 0.25) * 10 = 17.5 high. The test avoids a division by
        // zero for an empty area.
        const float scale = area->Width > 0 ? pixels.Width / area->Width : 1.0f;
        request.fontHeight = (font->GetSize() + 0.25f) * scale;
    }
    CConnectorIn* textColour = GetInputConnector(kTextColourInput);
    CConnectorIn* backColour = GetInputConnector(kBackColourInput);
    request.textColour = ToColorRef(textColour ? textColour->R2L_GetColor(id) : nullptr, 0);
    request.backColour = ToColorRef(backColour ? backColour->R2L_GetColor(id) : nullptr, kWhite);
    request.text = m_text;

    // Setting the window's first text can raise a change that nobody typed, so output is muted
    // until the window stands. After that it stays muted only if the text is to be sent at the
    // end.
    m_outputSuppressed = true;
    const bool opened = m_edit.Open(window->CreateInPanelEdit(request, &m_edit));
    m_sendOnEnd = PullBoolean(id, kSendOnEndInput);
    m_outputSuppressed = m_sendOnEnd;
    if (!opened)
        return;
    m_idle = false;
    // Sent after the window is open, so a receiver that pulls output 2 in response reads true.
    SendEditing();
}

void CInstGuiEdit::SendEditing()
{
    if (CConnectorOut* out = GetOutputConnector(kEditingOutput))
        out->L2R_TriggerId(NextTriggerId());
}

void CInstGuiEdit::FireText()
{
    if (m_outputSuppressed)
        return;
    if (CConnectorOut* out = GetOutputConnector(kTextOutput))
        out->L2R_TriggerId(NextTriggerId());
}

void CInstGuiEdit::OnEditChange(const CString& text)
{
    // The text is stored even while triggers are muted, so a pull of output 1 during typing gets
    // the current text.
    m_text = text;
    FireText();
}

void CInstGuiEdit::OnEditEnded()
{
    // In this mode typing sent nothing, so the mute is lifted for one trigger with the final text.
    // It goes out even if the text did not change.
    if (m_sendOnEnd) {
        m_outputSuppressed = false;
        FireText();
    }
    m_outputSuppressed = false;
    m_idle = true;
    SendEditing();
    // The window no longer covers the area, so the view has to be painted again to show the drawn
    // text.
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

void CInstGuiEdit::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                            int16_t index, void* extra)
{
    if (!m_idle && m_edit.IsOpen())
        return; // the window shows the text
    CConnectorIn* areaIn = GetInputConnector(kAreaInput);
    const Gdiplus::RectF* area = areaIn ? areaIn->R2L_GetArea(id) : nullptr;
    if (!area)
        return;
    if (graphics) {
        // The top moves down by 0.125 units and the height shrinks by as much, which keeps the
        // bottom edge in place. An area at y = 2 with height 2, zoom 8 and no offset gives top 17,
        // height 15 and bottom 32.
        const Gdiplus::RectF rect(area->X * zoom - float(offsetX), area->Y * zoom - float(offsetY) + 0.125f * zoom,
                                  area->Width * zoom, area->Height * zoom - 0.125f * zoom);
        CConnectorIn* fontIn = GetInputConnector(kFontInput);
        const Gdiplus::Font* given = fontIn ? fontIn->R2L_GetFont(NextTriggerId(), 1.0f) : nullptr;
        std::unique_ptr<Gdiplus::Font> font;
        if (given) {
            Gdiplus::FontFamily family;
            given->GetFamily(&family);
            // The font is pulled at zoom 1 and scaled here. A size of zero or less falls back to
            // the area's height less half a unit: 2 * 8 - 4 = 12 pixels at zoom 8.
            const float size = given->GetSize() > 0 ? given->GetSize() * zoom : area->Height * zoom - 0.5f * zoom;
            font = std::make_unique<Gdiplus::Font>(&family, size, given->GetStyle(), Gdiplus::UnitPixel);
        } else {
            font = std::make_unique<Gdiplus::Font>(u"Arial", area->Height * zoom - 0.5f * zoom,
                                                   Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        }
        CConnectorIn* colourIn = GetInputConnector(kTextColourInput);
        const Gdiplus::ARGB* colour = colourIn ? colourIn->R2L_GetColor(id) : nullptr;
        const bool password = PullBoolean(id, kPasswordInput);
        const bool multiLine = PullBoolean(id, kMultiLineInput);
        // Text wraps only in multi-line mode without password.
        Gdiplus::StringFormat format(password ? kNoWrap + kDisplayFormatControl : multiLine ? 0 : kNoWrap);
        const Gdiplus::SolidBrush brush{Gdiplus::Color(colour ? *colour : kBlack)};
        if (password) {
            const std::u16string dots = PasswordDots(m_text);
            graphics->DrawString(dots.c_str(), INT(dots.size()), font.get(), rect, &format, &brush);
        } else {
            graphics->DrawString(m_text, font.get(), rect, &format, &brush);
        }
    }
    // This runs after the component's own text, so anything it paints lands on top; a null
    // graphics skips only the drawing above.
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, index, extra);
}

void CInstGuiEdit::L2R_Mouse(CallId id, CMouseEvent* event, int16_t input)
{
    IEngineServices* engine = Engine();
    // While another component holds the mouse capture, the press is not taken here and goes to the
    // base class.
    if (event && event->kind == mouseLDown && !(engine && engine->GetMouseCaptureHolder())) {
        CConnectorIn* areaIn = GetInputConnector(kAreaInput);
        const Gdiplus::RectF* area = areaIn ? areaIn->R2L_GetArea(NextTriggerId()) : nullptr;
        if (area && Inside(*area, event->x, event->y)) {
            // A press taken here is marked as handled and not passed on. The capture is asked for
            // through the view input, even if OpenEdit found the window already open.
            event->handled = true;
            OpenEdit();
            if (CConnectorIn* view = GetInputConnector(0))
                view->R2L_SetMouseCapture(NextTriggerId());
            return;
        }
    }
    CInstViewBase::L2R_Mouse(id, event, input);
}

PanelHitInfo* CInstGuiEdit::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input)
{
    // Here the base class is asked first and its answer wins, unlike in L2R_Mouse, where this
    // component's own area comes first.
    if (PanelHitInfo* further = CInstViewBase::L2R_GetMousePositionInfo(id, point, input))
        return further;
    CConnectorIn* areaIn = GetInputConnector(kAreaInput);
    const Gdiplus::RectF* area = areaIn ? areaIn->R2L_GetArea(id) : nullptr;
    if (!point || !area || !Inside(*area, point->X, point->Y))
        return nullptr;
    m_hit.item = 1;
    return &m_hit;
}
