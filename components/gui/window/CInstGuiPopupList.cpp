/*
 * Shows the current entry as text in a view and opens a list window over it when pressed. A left
 * press inside the area leads to OpenList, which collects place, font, colours and row count from
 * the inputs and calls Show on the list. The list then captures the pointer and the keyboard;
 * moves set the hot entry, and the button's release closes the list and reports the text through
 * OnListChosen, which stores it and fires the outputs. The choice is kept as text, and its index
 * is looked up in the entries when asked for.
 */
#include "components/gui/window/CInstGuiPopupList.h"

#include "base/StringUtils.h"
#include "components/gui/draw/UiFonts.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/win/KeyState.h"
#include "platform/win/SystemColours.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowDispatcher.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int16_t kAreaInput = 1;
constexpr int16_t kFontInput = 2;
constexpr int16_t kTextColourInput = 3;
constexpr int16_t kBackColourInput = 4;
constexpr int16_t kEntriesInput = 5;
constexpr int16_t kRowsInput = 6;
constexpr int16_t kChooseInput = 7;
constexpr int16_t kTextOutput = 1;
constexpr int16_t kIndexOutput = 2;
constexpr int kArrowSize = 8;
constexpr int kTextLeft = 2;

bool Inside(const Gdiplus::RectF& area, float x, float y)
{
    // The right and bottom edges are outside, so a point on the border of two adjoining areas
    // belongs to one of them only.
    return x >= area.X && x < area.GetRight() && y >= area.Y && y < area.GetBottom();
}

Gdiplus::ARGB FromColorRef(COLORREF colour)
{
    Gdiplus::Color c;
    c.SetFromCOLORREF(colour);
    return c.GetValue();
}

std::u16string Wide(const CString& text)
{
    std::u16string wide;
    // Each byte becomes one character of the same number. The cast to unsigned matters: byte 0xE9
    // would otherwise be sign-extended to 0xFFE9 where char is signed.
    for (int i = 0; i < text.GetLength(); ++i)
        wide += char16_t(static_cast<unsigned char>(text[i]));
    return wide;
}

// Only plain bold and plain italic are kept; any other style opens regular.
int ListStyle(int style)
{
    return style == Gdiplus::FontStyleBold || style == Gdiplus::FontStyleItalic ? style : Gdiplus::FontStyleRegular;
}

std::unique_ptr<Gdiplus::Font> MakeListFont(const CString& face, int style, int cellHeight)
{
    const std::u16string name = Wide(face);
    const std::unique_ptr<Gdiplus::FontFamily> family(FontFamilyWithFallback(name.c_str(), u"Arial"));
    // The height asked for is the whole cell, as a text row needs it.
    const float em = float(family->GetEmHeight(style));
    const float spacing = float(family->GetLineSpacing(style));
    // A font's size is its em height, while a row needs the full line spacing. With an em of 2048
    // and a spacing of 2560, a cell of 20 pixels gives size 16. The lower bound of 1 keeps an
    // empty or inverted rectangle from asking for a size of 0 or less.
    const float size = float(std::max(cellHeight, 1)) * (em > 0 && spacing > 0 ? em / spacing : 1.0f);
    return std::make_unique<Gdiplus::Font>(family.get(), size, style, Gdiplus::UnitPixel);
}

} // namespace

// ---- The list window ------------------------------------------------------------------------

CLMGuiPopupList::~CLMGuiPopupList()
{
    Abandon();
}

void CLMGuiPopupList::SetColours(COLORREF text, COLORREF background)
{
    m_text = text;
    m_background = background;
}

int CLMGuiPopupList::LastFirstVisible() const
{
    // The highest allowed first row: 20 entries with 8 visible give 12, and a list that fits gives
    // 0.
    return std::max(0, EntryCount() - m_visibleRows);
}

void CLMGuiPopupList::SetCurrentByText(const CString& text)
{
    // With duplicate entries the first one becomes hot.
    const auto found = std::find(m_entries.begin(), m_entries.end(), text);
    if (found == m_entries.end()) {
        m_hot = -1;
        return;
    }
    m_hot = int(found - m_entries.begin());
    // Centres the hot entry using the row count of the moment, which may stem from an earlier
    // opening; Place works the position out again once Show has set the new count.
    m_firstVisible = std::clamp(m_hot - m_visibleRows / 2, 0, LastFirstVisible());
}

CString CLMGuiPopupList::GetHotText() const
{
    // No hot entry gives an empty text.
    return m_hot >= 0 && m_hot < EntryCount() ? m_entries[size_t(m_hot)] : CString();
}

void CLMGuiPopupList::Measure(int& width)
{
    // The list window does not exist yet when this runs, so a one pixel bitmap supplies the
    // graphics to measure with. The layout rectangle is so large that it does not limit the text.
    Gdiplus::Bitmap scratch(1, 1, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&scratch);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    float widest = 0;
    float tallest = 0;
    for (const CString& entry : m_entries) {
        Gdiplus::RectF measured;
        graphics.MeasureString(entry, m_font.get(), Gdiplus::RectF(0, 0, 1 << 20, 1 << 20), &format, &measured);
        widest = std::max(widest, measured.Width);
        tallest = std::max(tallest, measured.Height);
    }
    // Every row gets the height of the tallest entry, and a list without entries gets 0, which
    // Pointer checks before it divides.
    m_rowHeight = int(std::ceil(tallest));
    // The width passed in is that of the closed field and can only grow, so the list is never
    // narrower than the field.
    width = std::max(width, int(std::ceil(widest)) + 4 + (IsScrolling() ? 8 : 0));
}

void CLMGuiPopupList::Place(int& up)
{
    // up is the number of rows above the one that is to cover the closed field. Without a hot
    // entry it stays at half the visible rows.
    up = m_visibleRows / 2;
    const int t = m_hot;
    if (t >= 0) {
        if (t < up) {
            // The hot entry sits t rows down only from the top of the list, whatever an
            // opening with other visible rows scrolled to.
            up = t;
            m_firstVisible = 0;
        } else {
            // With 20 entries and 8 visible rows, entry 10 gives a first row of 6 and sits 4 rows
            // down, as up says. Entry 18 would need a first row of 14, which is held at 12; up
            // then becomes 18 - 20 + 8 = 6, the row where the entry really appears.
            m_firstVisible = std::min(t - up, EntryCount() - m_visibleRows);
            if (EntryCount() - 1 - t < m_visibleRows - up - 1)
                up = t - EntryCount() + m_visibleRows;
        }
    }
    m_firstVisible = std::clamp(m_firstVisible, 0, LastFirstVisible());
}

bool CLMGuiPopupList::Show(CWnd* host, const RECT& rect, const CString& face, int style)
{
    if (IsWindow() || !host || !host->IsWindow())
        return false;
    // The rectangle is in the host's client coordinates, but a popup window is placed on the
    // screen.
    POINT corner{rect.left, rect.top};
    host->ClientToScreen(&corner);
    m_host = host;
    // Kept beside the pointer so that HostGone can tell whether the host still exists without
    // following the pointer.
    m_hostNative = host->Native();
    m_font = MakeListFont(face, ListStyle(style), rect.bottom - rect.top);
    // The order from here on matters: the font must exist before Measure, the visible rows must be
    // set before Place, and the window's top needs the row height that Measure finds.
    m_visibleRows = std::min(EntryCount(), std::max(m_maximumRows, 1));
    int width = rect.right - rect.left;
    Measure(width);
    int up = 0;
    Place(up);
    const int top = corner.y - up * m_rowHeight;
    // The two extra pixels leave room for the frame: 8 rows of 16 pixels make a window 130 pixels
    // high.
    const RECT placed{corner.x, top, corner.x + width, top + m_visibleRows * m_rowHeight + 2};
    // The list opens as if the pointer were inside, so that a first move out above or below it
    // starts the scroll timer.
    m_pointerInside = true;
    m_scrollStep = 0;
    // Shown first: the server grants no grab on a window it has not mapped.
    if (!Create(WS_POPUP | WS_VISIBLE, placed, nullptr, CS_DBLCLKS)) {
        m_font.reset();
        return false;
    }
    // The button is still down from the press that opened the list. The capture brings its moves
    // and its release here even when they happen outside the window.
    SetCapture();
    // The keyboard grab lets Escape reach the list whichever window has the focus.
    if (WindowLayer* layer = WindowLayer::Existing())
        layer->Dispatcher().SetKeyboardGrab(this);
    return true;
}

void CLMGuiPopupList::Abandon()
{
    Close(false);
}

void CLMGuiPopupList::Close(bool tell)
{
    // Releasing the capture or destroying the window can send WM_CAPTURECHANGED, which calls Close
    // again; the flag turns that nested call away.
    if (m_closing || !IsWindow())
        return;
    m_closing = true;
    // Read before the window is torn down, because the owner is told only at the end.
    const CString chosen = GetHotText();
    KillTimer(kScrollTimer);
    if (WindowLayer* layer = WindowLayer::Existing())
        layer->Dispatcher().SetKeyboardGrab(nullptr);
    if (GetCapture() == this)
        ReleaseCapture();
    DestroyWindow();
    m_font.reset();
    m_closing = false;
    // By now the window, the grab and the font are gone and the flag is cleared, so the owner may
    // open the list again from its handler.
    if (tell && m_owner)
        m_owner->OnListChosen(chosen);
}

bool CLMGuiPopupList::HostGone() const
{
    WindowLayer* layer = WindowLayer::Existing();
    // Only compares pointers and never follows m_host, which may be destroyed already. Without a
    // window layer the host counts as gone.
    return !layer || layer->Dispatcher().FromNative(m_hostNative) != m_host;
}

void CLMGuiPopupList::Pointer(POINT screen)
{
    const RECT r = GetWindowRect();
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
        // Coming back inside ends the automatic scrolling.
        if (!m_pointerInside)
            KillTimer(kScrollTimer);
        m_pointerInside = true;
        if (m_rowHeight == 0)
            return;
        // The frame's last pixel row points at the last visible row, not past it.
        const int row = std::min((screen.y - r.top) / m_rowHeight, std::max(m_visibleRows - 1, 0)) + m_firstVisible;
        if (row != m_hot) {
            m_hot = row;
            InvalidateRect(nullptr);
        }
        return;
    }
    if (m_hot != -1) {
        m_hot = -1;
        InvalidateRect(nullptr);
    }
    if (screen.x >= r.left && screen.x < r.right) {
        // The timer is started only on the move that leaves the list; later moves outside merely
        // change the step.
        if (m_pointerInside)
            SetTimer(kScrollTimer, kScrollMs);
        if (screen.y < r.top) {
            m_scrollStep = (screen.y - r.top) / kScrollPixels;
            // Integer division drops the fraction, so a pointer just above the list would give a
            // step of 0. It scrolls by at least one entry instead.
            if (m_scrollStep == 0)
                m_scrollStep = -1;
        } else {
            m_scrollStep = (screen.y - r.top) / kScrollPixels;
        }
    }
    m_pointerInside = false;
}

void CLMGuiPopupList::Tick()
{
    // The step is added at each timer tick, and the clamp stops the list at its first and last
    // position.
    m_firstVisible = std::clamp(m_firstVisible + m_scrollStep, 0, LastFirstVisible());
    if (m_scrollStep != 0)
        InvalidateRect(nullptr);
}

LRESULT CLMGuiPopupList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These messages can arrive after the host was destroyed. The list then closes without a
    // choice before anything else is handled.
    if ((message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_TIMER) && HostGone()) {
        Close(false);
        return 0;
    }
    switch (message) {
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing it first would only add flicker.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE: {
        // These macros keep the sign, which is needed because captured moves to the left of or
        // above the window have negative coordinates.
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(&screen);
        Pointer(screen);
        return 0;
    }
    case WM_LBUTTONUP:
        Close(true);
        return 0;
    case WM_TIMER:
        if (wParam == kScrollTimer)
            Tick();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Any other key is swallowed while the list is open.
        if (wParam == WPARAM(VK_ESCAPE))
            Close(false);
        return 0;
    case WM_CAPTURECHANGED:
        // Someone else took the pointer (or the server broke the grab): no choice is made.
        if (LPARAM(this) != lParam)
            Close(false);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CLMGuiPopupList::Paint()
{
    using namespace Gdiplus;
    CPaintScope paint(*this, true);
    Graphics* g = paint.Graphics();
    if (!g)
        return;
    const RECT client = GetClientRect();
    const SolidBrush back{Color(FromColorRef(m_background))};
    // Covers the whole client area first, including the two pixels below the last row that the row
    // fills do not reach.
    g->FillRectangle(&back, 0, 0, INT(client.right), INT(client.bottom));
    const SolidBrush hotBack{Color(FromColorRef(kHighlightBackground))};
    const SolidBrush ink{Color(FromColorRef(m_text))};
    const SolidBrush hotInk{Color(FromColorRef(kHighlightText))};
    StringFormat format(StringFormatFlagsNoWrap);
    for (int i = 0; i < m_visibleRows; ++i) {
        const int entry = m_firstVisible + i;
        if (entry < 0 || entry >= EntryCount())
            break;
        const bool hot = entry == m_hot;
        const int top = i * m_rowHeight;
        g->FillRectangle(hot ? &hotBack : &back, 0, top, INT(client.right), m_rowHeight);
        if (m_font)
            g->DrawString(m_entries[size_t(entry)], m_font.get(),
                          RectF(REAL(kTextLeft), REAL(top), REAL(1 << 20), REAL(m_rowHeight)), &format,
                          hot ? &hotInk : &ink);
    }
    // The scroll marks, small triangles in the top and bottom right corners.
    const SolidBrush black{Color(0xFF000000)};
    // In a window 100 pixels wide, x is 92 and the triangle's base runs from 93 to 99 with its tip
    // at 96. The marks come after the rows so that they lie over the text.
    const REAL x = REAL(client.right - kArrowSize);
    if (ShowsUpArrow()) {
        const PointF up[] = {{x + 1, REAL(kArrowSize - 2)}, {x + kArrowSize - 1, REAL(kArrowSize - 2)},
                             {x + kArrowSize / 2.0f, 2}};
        g->FillPolygon(&black, up, 3);
    }
    if (ShowsDownArrow()) {
        const REAL y = REAL(client.bottom - kArrowSize);
        const PointF down[] = {{x + 1, y + 2}, {x + kArrowSize - 1, y + 2}, {x + kArrowSize / 2.0f, y + kArrowSize - 2}};
        g->FillPolygon(&black, down, 3);
    }
    const Pen frame{Color(FromColorRef(GetSysColor(COLOR_3DDKSHADOW)))};
    g->DrawRectangle(&frame, 0.5f, 0.5f, REAL(client.right) - 1.0f, REAL(client.bottom) - 1.0f);
}

// ---- The component ----------------------------------------------------------------------------

CInstGuiPopupList::CInstGuiPopupList(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstViewBase(typeId, synth, parent, x, y)
{
    m_hit.item = 0;
    TrackNewInstance(); // the entries are read once a load has made the links
}

CInstGuiPopupList::~CInstGuiPopupList()
{
    // Closes the list without reporting a choice, since its owner is being destroyed.
    m_list.Abandon();
}

void CInstGuiPopupList::LoadBin(CArchive& ar, int16_t)
{
    CString text;
    ar >> text;
    // The text is stored and not its index, so the choice stays with its entry when the list is
    // reordered.
    m_current = text;
}

void CInstGuiPopupList::SaveBin(CArchive& ar)
{
    ar << m_current;
}

void CInstGuiPopupList::OnAttach()
{
    CInstViewBase::OnAttach();
    ReadEntries(NextTriggerId());
}

void CInstGuiPopupList::OnRemove()
{
    m_list.Abandon();
    CInstViewBase::OnRemove();
}

void CInstGuiPopupList::Unregister()
{
    m_list.Abandon();
    CInstViewBase::Unregister();
}

void CInstGuiPopupList::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kEntriesInput)
        ReadEntries(id);
    else if (input == kChooseInput)
        ChooseByIndex(id);
}

void CInstGuiPopupList::ReadEntries(CallId id)
{
    CConnectorIn* in = GetInputConnector(kEntriesInput);
    const CString text = in ? in->R2L_GetString(id) : CString();
    m_entries.clear();
    SplitString(text, m_entries, ",", true, true);
    m_list.SetEntries(m_entries);
    // The choice survives a new list that still holds its text. Otherwise the first entry takes
    // its place, or an empty text when there are no entries. Nothing is fired for this change.
    if (std::find(m_entries.begin(), m_entries.end(), m_current) == m_entries.end())
        m_current = m_entries.empty() ? CString() : m_entries.front();
}

void CInstGuiPopupList::ChooseByIndex(CallId id)
{
    CConnectorIn* in = GetInputConnector(kChooseInput);
    if (!in || in->GetLinkCount() == 0)
        return;
    const int index = in->R2L_GetInt(id);
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_list.SetHotIndex(index);
    // Outputs do not fire here; they report the new choice when they are next pulled.
    m_current = m_entries[size_t(index)];
}

CString CInstGuiPopupList::R2L_GetString(CallId, int16_t output)
{
    return output == kTextOutput ? m_current : CString();
}

int CInstGuiPopupList::R2L_GetInt(CallId, int16_t output)
{
    if (output != kIndexOutput)
        return 0;
    const auto found = std::find(m_entries.begin(), m_entries.end(), m_current);
    // The result 0 stands for the first entry and also for a text that is not in the list. Of
    // duplicate entries the first is reported.
    return found == m_entries.end() ? 0 : int(found - m_entries.begin());
}

const Gdiplus::RectF* CInstGuiPopupList::PullArea(CallId id)
{
    CConnectorIn* in = GetInputConnector(kAreaInput);
    return in ? in->R2L_GetArea(id) : nullptr;
}

void CInstGuiPopupList::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                                 int16_t index, void* extra)
{
    const Gdiplus::RectF* area = PullArea(id);
    if (!area)
        return;
    // A draw call without graphics skips the text but still goes on to the base class.
    if (graphics) {
        // Zoom scales the area and the offset then moves it, with an eighth of a grid square taken
        // off the top. An area at (2, 3) of 10 x 2 squares at zoom 8 and no offset becomes a box
        // at (16, 25) of 80 x 15 pixels.
        const Gdiplus::RectF box(area->X * zoom - float(offsetX), area->Y * zoom - float(offsetY) + 0.125f * zoom,
                                 area->Width * zoom, area->Height * zoom - 0.125f * zoom);
        CConnectorIn* fontIn = GetInputConnector(kFontInput);
        const Gdiplus::Font* given = fontIn ? fontIn->R2L_GetFont(NextTriggerId(), 1.0f) : nullptr;
        const float size = (area->Height - 0.5f) * zoom;
        std::unique_ptr<Gdiplus::Font> font;
        // Only the family and style of the linked font count. The size follows the area: a height
        // of 2 at zoom 8 gives 1.5 x 8 = 12 pixels.
        if (given) {
            Gdiplus::FontFamily family;
            given->GetFamily(&family);
            font = std::make_unique<Gdiplus::Font>(&family, size, given->GetStyle(), Gdiplus::UnitPixel);
        } else {
            font = std::make_unique<Gdiplus::Font>(u"Arial", size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        }
        CConnectorIn* colourIn = GetInputConnector(kTextColourInput);
        const Gdiplus::ARGB* colour = colourIn ? colourIn->R2L_GetColor(id) : nullptr;
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        const Gdiplus::SolidBrush brush{Gdiplus::Color(colour ? *colour : 0xFF000000)};
        graphics->DrawString(m_current, font.get(), box, &format, &brush);
    }
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, index, extra);
}

void CInstGuiPopupList::L2R_Mouse(CallId id, CMouseEvent* event, int16_t input)
{
    IEngineServices* engine = Engine();
    // While something holds the mouse capture, a press goes to the base class and does not open
    // the list.
    if (event && event->kind == mouseLDown && !(engine && engine->GetMouseCaptureHolder())) {
        const Gdiplus::RectF* area = PullArea(NextTriggerId());
        if (area && Inside(*area, event->x, event->y)) {
            event->handled = true;
            OpenList();
            if (CConnectorIn* view = GetInputConnector(0))
                view->R2L_SetMouseCapture(NextTriggerId());
            return;
        }
    }
    CInstViewBase::L2R_Mouse(id, event, input);
}

PanelHitInfo* CInstGuiPopupList::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input)
{
    // A hit found through the base class wins over this component's own area.
    if (PanelHitInfo* further = CInstViewBase::L2R_GetMousePositionInfo(id, point, input))
        return further;
    const Gdiplus::RectF* area = PullArea(id);
    if (!point || !area || !Inside(*area, point->X, point->Y))
        return nullptr;
    m_hit.item = 0;
    // The caller gets a pointer, so the answer lives in a member and not on the stack.
    return &m_hit;
}

void CInstGuiPopupList::OpenList()
{
    if (!Engine() || m_list.IsOpen())
        return;
    const CallId id = NextTriggerId();
    const Gdiplus::RectF* area = PullArea(id);
    CConnectorIn* view = GetInputConnector(0);
    if (!area || !view)
        return;
    // R2L_GetWndArea takes a writable pointer, so it gets a copy and the input's own rectangle
    // stays as it was.
    Gdiplus::RectF asked = *area;
    CSchematicControlArea* context = view->R2L_GetWndArea(NextTriggerId(), &asked, 1.0f);
    // The window the area was found in places the list: the engine's own view window may
    // be another one.
    ISchematicControlParent* parent = context ? context->GetParent() : nullptr;
    CWnd* host = parent ? parent->GetHostWindow() : nullptr;
    if (!host)
        return;
    const Gdiplus::RectF r = context->GetRect();
    // The top goes down a pixel and the bottom up one after rounding. A height of 16 from 20.3
    // gives 21 to 35, so the list's font is made for a cell of 14 pixels.
    const RECT rect{int(std::floor(r.X)), int(std::floor(r.Y + 0.5f)) + 1, int(std::floor(r.X + r.Width)) + 1,
                    int(std::floor(r.Y + r.Height + 0.5f)) - 1};

    CString face = "Arial";
    int style = Gdiplus::FontStyleRegular;
    CConnectorIn* fontIn = GetInputConnector(kFontInput);
    if (const Gdiplus::Font* font = fontIn ? fontIn->R2L_GetFont(NextTriggerId(), 1.0f) : nullptr) {
        // A font whose family name comes back empty still sets the style, while the face stays
        // Arial.
        if (const CString name = NarrowFamilyName(*font); !name.IsEmpty())
            face = name;
        style = font->GetStyle();
    }
    CConnectorIn* textColour = GetInputConnector(kTextColourInput);
    CConnectorIn* backColour = GetInputConnector(kBackColourInput);
    const Gdiplus::ARGB* text = textColour ? textColour->R2L_GetColor(id) : nullptr;
    const Gdiplus::ARGB* back = backColour ? backColour->R2L_GetColor(id) : nullptr;
    m_list.SetColours(text ? Gdiplus::Color(*text).ToCOLORREF() : 0x000000,
                      back ? Gdiplus::Color(*back).ToCOLORREF() : 0xFFFFFF);
    CConnectorIn* rowsIn = GetInputConnector(kRowsInput);
    // A linked row count is raised to at least 1; without a link the default applies.
    m_list.SetMaximumRows(rowsIn && rowsIn->GetLinkCount() > 0 ? std::max(rowsIn->R2L_GetInt(id), 1) : kDefaultRows);
    // Must come before Show, which places the window so that the hot entry covers the field.
    m_list.SetCurrentByText(m_current);
    m_list.Show(host, rect, face, style);
}

void CInstGuiPopupList::OnListChosen(const CString& text)
{
    // Set before the outputs fire, text first and then index, because receivers pull both values
    // back from here.
    m_current = text;
    for (const int16_t output : {kTextOutput, kIndexOutput})
        if (CConnectorOut* out = GetOutputConnector(output))
            out->L2R_TriggerId(NextTriggerId());
    // The whole view repaints and the editor's module path bar is refreshed whole, as the
    // choice may have changed what it shows.
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, true);
}
