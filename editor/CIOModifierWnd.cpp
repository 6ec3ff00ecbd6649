/*
 * Builds a popup of connector type and editing buttons, runs it modally and hands back one choice
 * or nothing. RequestFor packs the allowed types together with Run; Run makes the window, takes
 * the pointer and keyboard, and loops until the popup is closed or can no longer go on. WindowProc
 * turns messages into hover, press and Close, and Close stores the choice that Run reads after the
 * loop. The owner may be destroyed while the loop runs, so later uses of it first ask OwnerAlive.
 */
#include "editor/CIOModifierWnd.h"

#include "editor/StatusTextsRecord.h"
#include "platform/window/CFrameWnd.h"
#include "catalogue/types/CInOutSymbol.h"
#include "components/gui/draw/CGOIOModifierButtons.h"
#include "engine/handle/CInstHandle.h"
#include "platform/win/KeyState.h"
#include "platform/win/UiThread.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowDispatcher.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <array>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// The types in the order the popup offers them, 0 ending each group; the 0 after a group
// that offered nothing stands for the type None like any other entry.
constexpr std::array<int, 53> kTypeOrder{
    20, 51, 21, 0,                                // template, value, bus
    9,  15, 2,  3,  1,  0,                        // trigger, boolean, float, int, string
    23, 24, 33, 0,                                // arrays
    39, 45, 44, 0,                                // streams
    5,  46, 25, 0,                                // poly
    6,  47, 31, 0,                                // mono
    28, 48, 0,                                    // mono4
    4,  42, 0,                                    // midi, voices
    7,  8,  12, 13, 14, 16, 43, 17, 18, 0,        // drawing
    32, 29, 0,                                    // drawing arrays
    35, 36, 0,                                    // memory
    27, 30, 0,                                    // preset, rule
};

constexpr int kPerRow = 3;
// The tops are 22 apart, the height of a button, so the five editing buttons stack without gaps.
constexpr float kEditTops[] = {4, 26, 48, 70, 92};

constexpr Gdiplus::ARGB kFace = 0xFFD8D8D8;
constexpr Gdiplus::ARGB kEditStrip = 0xFFE6E6E6;
constexpr Gdiplus::ARGB kLine = 0xFFC8C8C8;
constexpr Gdiplus::ARGB kFrame = 0xFF787878;
// Falls between the editing buttons, which end at 4 + 16 = 20, and the type buttons, which start
// at 27.
constexpr float kStripRight = 23;

struct EditRow {
    int typeId;
    const char* command;
    const char* tip;
    ConnectorChoice::Command choice;
};
// Ties each editing button, by the type id it reports, to its command, tip and choice. OnLeftUp
// takes a button without a row here for a type button and casts it as one, so a new editing button
// needs a row.
constexpr EditRow kEditRows[] = {
    {52, "*Add", "Add connector", ConnectorChoice::Command::Add},
    {53, "*Delete", "Delete connector", ConnectorChoice::Command::Delete},
    {54, "*Name", "Rename connector", ConnectorChoice::Command::Rename},
    {55, "*MoveUp", "Move connector pp", ConnectorChoice::Command::MoveUp},
    {56, "*MoveDn", "Move connector down", ConnectorChoice::Command::MoveDown},
};

const EditRow* EditRowOf(const CGOButton& button)
{
    for (const EditRow& row : kEditRows)
        if (row.typeId == button.GetTypeId())
            return &row;
    return nullptr;
}

bool Contains(const CGOButton& button, POINT p)
{
    return button.GetRect().Contains(PointF(float(p.x), float(p.y)));
}

bool IsRelayedToTip(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
           message == WM_MBUTTONDOWN || message == WM_MOUSEWHEEL;
}

RECT ScreenOfLayer()
{
    WindowLayer* layer = WindowLayer::Existing();
    return layer ? layer->Backend().ScreenRect() : RECT{};
}

} // namespace

// The order comes from kTypeOrder, so the order of the allowed types and any duplicates among them
// do not matter, and a type the table lacks is dropped. With 1 and 2 allowed, the first group
// offers nothing and its 0 adds nothing; the second gives 2 and then 1, and its 0 closes it: 2, 1,
// -1.
std::vector<int> CIOModifierWnd::LayoutOrder(const std::vector<int>& allowed)
{
    std::vector<int> order;
    bool groupPlaced = false;
    for (const int type : kTypeOrder) {
        if (type == 0 && groupPlaced) {
            order.push_back(kGroupEnd);
            groupPlaced = false;
        } else if (std::find(allowed.begin(), allowed.end(), type) != allowed.end()) {
            order.push_back(type);
            groupPlaced = true;
        }
    }
    return order;
}

// The types are put in order here because Run passes them to the constructor as they are.
ConnectorRequest CIOModifierWnd::RequestFor(const CInstHandle& component, int index, POINT screen, CWnd* owner)
{
    ConnectorRequest request;
    request.types = LayoutOrder(component.GetAllowedConnectorTypes(index));
    request.currentType = component.GetConnectorType(index);
    request.editButtons = component.HasUserConnectors();
    request.screenPoint = screen;
    request.owner = owner;
    request.show = &CIOModifierWnd::Run;
    return request;
}

const char* CIOModifierWnd::CommandText(ConnectorChoice::Command command)
{
    for (const EditRow& row : kEditRows)
        if (row.choice == command)
            return row.command;
    return nullptr;
}

CString CIOModifierWnd::ToolTipText(const CGOButton& button)
{
    if (const EditRow* row = EditRowOf(button))
        return CString(row->tip);
    // This 51 is the id a type button reports for itself, not the connector type 51 in kTypeOrder;
    // the cast relies on it.
    if (button.GetTypeId() == 51) {
        const int type = static_cast<const CGOIOModifierConnectorBtn&>(button).GetConnectorType();
        return "Change connector to \"" + GetConnectorTypeName(type) + "\"";
    }
    return CString();
}

// The type buttons must exist before SetCurrentType, which marks only buttons already in the list.
CIOModifierWnd::CIOModifierWnd(const std::vector<int>& types, int currentType, bool editButtons)
    : m_bEditButtons(editButtons)
{
    if (m_bEditButtons)
        BuildEditButtons();
    BuildTypeButtons(types);
    SetCurrentType(currentType);
}

CIOModifierWnd::~CIOModifierWnd() { m_toolTip.DestroyTipWindow(); }

void CIOModifierWnd::BuildEditButtons()
{
    const float x = kEditColumnX, w = kEditWidth, h = kButtonSize;
    m_buttons.push_back(std::make_unique<CGOIOModifierAddBtn>(RectF(x, kEditTops[0], w, h), true));
    m_buttons.push_back(std::make_unique<CGOIOModifierRemoveBtn>(RectF(x, kEditTops[1], w, h), true));
    m_buttons.push_back(std::make_unique<CGOIOModifierRenameBtn>(RectF(x, kEditTops[2], w, h), true));
    m_buttons.push_back(std::make_unique<CGOIOModifierMoveUpBtn>(RectF(x, kEditTops[3], w, h), true));
    m_buttons.push_back(std::make_unique<CGOIOModifierMoveDownBtn>(RectF(x, kEditTops[4], w, h), true));
}

// Fills rows of three from the left. For 2, 1, -1, 5 without the editing column, the first two
// buttons stand at x 4 and 26, y 4; the group end completes the row (y 26), puts a line at 33 and
// starts the next group at 40. A group that exactly fills its row has already moved y down, so no
// empty row follows it.
void CIOModifierWnd::BuildTypeButtons(const std::vector<int>& types)
{
    const int left = m_bEditButtons ? kTypesXBesideEdits : kTypesX;
    int column = 0;
    int y = 4;
    for (const int type : types) {
        if (type == kGroupEnd) {
            if (column != 0) { // the unfinished row is completed
                y += kButtonSize;
                column = 0;
            }
            m_separators.push_back(float(y + kGroupGap));
            y += 2 * kGroupGap;
            continue;
        }
        const RectF r(float(left + column * kButtonSize), float(y), kButtonSize, kButtonSize);
        m_buttons.push_back(std::make_unique<CGOIOModifierConnectorBtn>(type, r, true));
        if (++column == kPerRow) {
            column = 0;
            y += kButtonSize;
        }
    }
}

// The type is remembered even when no button offers it, and a None button later answers with it.
void CIOModifierWnd::SetCurrentType(int type)
{
    m_currentType = type;
    for (const std::unique_ptr<CGOButton>& button : m_buttons)
        if (button->GetTypeId() == 51)
            button->SetChecked(static_cast<CGOIOModifierConnectorBtn&>(*button).GetConnectorType() == type);
}

// Three type buttons in a row end at 4 + 66 = 70, which gives a width of 75; beside the editing
// column it is 27 + 66 + 5 = 98.
POINT CIOModifierWnd::GetPopupSize() const
{
    float right = 0, bottom = 0;
    for (const std::unique_ptr<CGOButton>& button : m_buttons) {
        right = std::max(right, button->GetRect().GetRight());
        bottom = std::max(bottom, button->GetRect().GetBottom());
    }
    return {LONG(right) + kMargin, LONG(bottom) + kMargin};
}

// On a screen ending at x 1920, a popup 75 wide asked for at 1900 starts at 1845. The owner is
// stored only once the window exists, so until then OwnerAlive answers false.
BOOL CIOModifierWnd::CreatePopup(CWnd* owner, POINT screen)
{
    const POINT size = GetPopupSize();
    const RECT area = ScreenOfLayer();
    // Moved left and up only as far as the popup needs to end inside the screen.
    const LONG x = std::min(screen.x, area.right - size.x);
    const LONG y = std::min(screen.y, area.bottom - size.y);
    if (!Create(WS_POPUP | WS_VISIBLE, RECT{x, y, x + size.x, y + size.y}, owner))
        return FALSE;
    m_pOwner = owner;
    m_ownerNative = owner ? owner->Native() : 0;
    m_toolTip.OnOwnerCreated();
    return TRUE;
}

// The stored pointer may dangle, so it is only compared, never followed: the owner counts as alive
// while the dispatcher still maps its native handle to that same pointer.
bool CIOModifierWnd::OwnerAlive() const
{
    WindowLayer* layer = WindowLayer::Existing();
    return m_pOwner && layer && layer->Dispatcher().FromNative(m_ownerNative) == m_pOwner;
}

std::optional<ConnectorChoice> CIOModifierWnd::Run(const ConnectorRequest& request)
{
    WindowLayer* layer = WindowLayer::Existing();
    if (!layer || layer->Backend().Lost())
        return std::nullopt;
    auto popup = std::make_unique<CIOModifierWnd>(request.types, request.currentType, request.editButtons);
    if (!popup->CreatePopup(request.owner, request.screenPoint))
        return std::nullopt;
    WindowDispatcher& dispatcher = layer->Dispatcher();
    CIOModifierWnd* shown = popup.get();
    // With the capture, presses outside the popup arrive here too, and OnLeftDown closes on them;
    // the keyboard grab brings it Tab, Enter and Escape.
    shown->SetCapture();
    dispatcher.SetKeyboardGrab(shown);
    // Work in the loop may destroy (and delete) the owner: then nothing is chosen.
    const bool owned = request.owner != nullptr;
    UiThread::RunModalLoop(
        [&] {
            // The loop also ends when the popup's window is gone, the backend is lost or the owner
            // has died, since no Close need come in those cases.
            return shown->IsClosed() || !shown->IsWindow() || layer->Backend().Lost() || (owned && !shown->OwnerAlive());
        },
        *layer);
    // The choice is copied before the popup is disposed of, and dropped if the owner died, as
    // nobody is left to apply it to. A popup opened without an owner skips that test.
    const std::optional<ConnectorChoice> choice =
        owned && !shown->OwnerAlive() ? std::nullopt : shown->Choice();
    if (shown->IsWindow()) {
        dispatcher.SetKeyboardGrab(nullptr);
        // The capture is released only if the popup still holds it, so that a window which has
        // taken it since keeps it.
        if (GetCapture() == shown)
            ReleaseCapture();
    }
    CWnd::Dispose(std::move(popup));
    return choice;
}

// The first call wins. A capture change that follows a choice, such as the one from Run's own
// ReleaseCapture, therefore cannot wipe it out. The window stays until Run sees m_closed and
// disposes of it.
void CIOModifierWnd::Close(std::optional<ConnectorChoice> choice)
{
    if (m_closed)
        return;
    m_closed = true;
    m_choice = choice;
    m_toolTip.Hide();
}

CGOButton* CIOModifierWnd::ButtonAt(POINT point) const
{
    for (const std::unique_ptr<CGOButton>& button : m_buttons)
        if (!button->IsDisabled() && Contains(*button, point))
            return button.get();
    return nullptr;
}

// Passing kNoPoint, which lies on no button, clears the hover, hides the tip and sends the frame
// an empty text.
void CIOModifierWnd::UpdateHover(POINT point)
{
    CGOButton* hover = ButtonAt(point);
    bool changed = false;
    // The |= calls SetHover on every button, even after one has changed, so the old button loses
    // its hover as the new one gains it.
    for (const std::unique_ptr<CGOButton>& button : m_buttons)
        changed |= button->SetHover(button.get() == hover);
    if (changed && IsWindow())
        InvalidateRect(nullptr, TRUE);
    const CString text = hover ? ToolTipText(*hover) : CString();
    if (hover) {
        const RectF r = hover->GetRect();
        m_toolTip.ShowTextInRect(text, r.X, r.Y, r.Width, r.Height);
    } else {
        m_toolTip.Hide();
    }
    NotifyFrame(text);
}

void CIOModifierWnd::NotifyFrame(const CString& text)
{
    // The frame the popup's owner sits in shows the text in its status bar; a plug-in's
    // window has none.
    CFrameWnd* frame = OwnerAlive() ? m_pOwner->GetTopLevelFrame() : nullptr;
    if (!frame || !frame->IsWindow() || !IsWindow())
        return;
    // The record lives on the stack, which is enough because SendMessage returns only after the
    // frame has handled it.
    StatusTextsRecord record{{Native(), 0, kStatusTextsCode}, CString(), text};
    frame->SendMessage(WM_NOTIFY, kStatusTextsNotify, reinterpret_cast<LPARAM>(&record));
}

// The right and bottom edges of the client area already count as outside. A button still held from
// an earlier press is let go before the new one is taken, so at most one is pressed.
void CIOModifierWnd::OnLeftDown(POINT point)
{
    const RECT client = GetClientRect();
    if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom) {
        Close(std::nullopt);
        return;
    }
    const bool nonePressedBefore = m_pPressed == nullptr;
    m_pressPoint = point;
    bool changed = false;
    if (m_pPressed)
        changed |= m_pPressed->SetPressed(false);
    m_pPressed = ButtonAt(point);
    if (m_pPressed)
        changed |= m_pPressed->SetPressed(true);
    if (changed || nonePressedBefore)
        InvalidateRect(nullptr, TRUE);
}

// A button counts only when the pointer is released over the one that was pressed; released
// elsewhere, it springs back, the popup stays open and the hover is worked out again.
void CIOModifierWnd::OnLeftUp(POINT point)
{
    m_pressPoint = kNoPoint;
    CGOButton* pressed = m_pPressed;
    if (pressed && Contains(*pressed, point)) {
        if (const EditRow* row = EditRowOf(*pressed)) {
            Close(ConnectorChoice{row->choice, 0});
        } else {
            // The cast holds because the list contains only editing buttons, which have a row, and
            // type buttons.
            const int type = static_cast<CGOIOModifierConnectorBtn&>(*pressed).GetConnectorType();
            if (type != 0) // a None button keeps the marked type
                SetCurrentType(type);
            // With type 2 marked, a None button thus answers Type with 2, the same as pressing the
            // marked button.
            Close(ConnectorChoice{ConnectorChoice::Command::Type, m_currentType});
        }
        return;
    }
    if (pressed) {
        pressed->SetPressed(false);
        m_pPressed = nullptr;
        InvalidateRect(nullptr, TRUE);
    }
    UpdateHover(point);
}

LRESULT CIOModifierWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Comes before the switch, whose cases for moves and left presses return without going
    // further.
    if (IsRelayedToTip(message)) {
        MSG msg;
        msg.hwnd = this;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        m_toolTip.RelayMouseMessage(msg);
    }
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE:
        // While a button is held the hover stays as it is; OnLeftUp brings it up to date.
        if (m_pPressed)
            return 0;
        // Leave tracking ends with each WM_MOUSELEAVE, so the flag is cleared there and the next
        // move asks for it again.
        if (!m_tracking)
            m_tracking = TrackMouseLeave() != FALSE;
        UpdateHover(point);
        return 0;
    case WM_MOUSELEAVE:
        m_tracking = false;
        UpdateHover(kNoPoint);
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftDown(point);
        return 0;
    case WM_LBUTTONUP:
        OnLeftUp(point);
        return 0;
    case WM_KEYDOWN:
        // Enter closes without a choice just as Escape does; it does not accept the marked type.
        if (wParam == WPARAM(VK_TAB) || wParam == WPARAM(VK_RETURN) || wParam == WPARAM(VK_ESCAPE)) {
            Close(std::nullopt);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        Close(std::nullopt); // someone else took the pointer
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Paints from back to front: face, separators, editing strip, buttons, and the frame last so that
// nothing covers it.
void CIOModifierWnd::Paint()
{
    using namespace Gdiplus;
    CPaintScope paint(*this, true);
    Graphics* g = paint.Graphics();
    if (!g)
        return;
    const RECT client = GetClientRect();
    const REAL width = REAL(client.right), height = REAL(client.bottom);
    SolidBrush face{Color(kFace)};
    g->FillRectangle(&face, 0.0f, 0.0f, width, height);
    Pen line{Color(kLine), 1.0f};
    const REAL lineLeft = m_bEditButtons ? kStripRight : 1.0f;
    for (const float y : m_separators)
        g->DrawLine(&line, lineLeft, y, width, y);
    if (m_bEditButtons) {
        SolidBrush strip{Color(kEditStrip)};
        g->FillRectangle(&strip, 0.0f, 0.0f, kStripRight, height);
        g->DrawLine(&line, kStripRight, 0.0f, kStripRight, height);
    }
    for (const std::unique_ptr<CGOButton>& button : m_buttons) {
        // Antialiasing is switched on for the button alone and the earlier modes put back, so the
        // frame is drawn with the same settings as the separators.
        const SmoothingMode smoothing = g->GetSmoothingMode();
        const TextRenderingHint text = g->GetTextRenderingHint();
        g->SetSmoothingMode(SmoothingModeAntiAlias);
        g->SetTextRenderingHint(TextRenderingHintAntiAlias);
        button->Draw(g, 1.0f, PointF(0.0f, 0.0f));
        g->SetTextRenderingHint(text);
        g->SetSmoothingMode(smoothing);
    }
    Pen frame{Color(kFrame), 1.0f};
    // A one-pixel outline also covers its right and bottom coordinates, so one is taken off to
    // keep those edges inside the window.
    g->DrawRectangle(&frame, 0.0f, 0.0f, width - 1.0f, height - 1.0f);
}
