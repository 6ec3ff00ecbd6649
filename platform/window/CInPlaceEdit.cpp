/*
 * Runs a text box laid over a parent window, from CreateEdit until it ends itself. WindowProc
 * routes keys and mouse to m_text, which holds text, caret and selection as offsets; Changed then
 * asks for a repaint and tells the listener. Painting, clicks and vertical moves share one layout:
 * Rows cuts the text into rows and TextWidth measures within them. Paint also settles the scroll
 * position that OffsetAt later reads. Enter in a single line, Tab, Escape, loss of focus and a
 * click outside lead to EndEdit, which reports the end once and destroys the window.
 */
#include "platform/window/CInPlaceEdit.h"

#include "platform/mfc/Cp1252.h"
#include "platform/win/KeyState.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ClipboardKeys.h"
#include "platform/window/CursorTable.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMargin = 2.0f; // pixels before the text and after the caret
constexpr Gdiplus::ARGB kSelectionBack = 0xFF3078D0, kSelectionText = 0xFFFFFFFF;
constexpr char16_t kPasswordCharacter = u'\u25CF';

// COLORREF keeps red in the low byte, ARGB keeps blue there, so the two swap: 0x112233 becomes
// 0xFF332211, fully opaque.
Gdiplus::ARGB ArgbOf(COLORREF colour)
{
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// GetKeyState sets the top bit of its result for a key that is down, which makes it negative.
bool Held(int vk) { return GetKeyState(vk) < 0; }

} // namespace

CInPlaceEdit::~CInPlaceEdit()
{
    *m_alive = false;
    // Cleared before the window goes, so that the WM_DESTROY handling below cannot call a listener
    // from a dying edit.
    m_listener = nullptr;
    GiveFocusBack();
    DestroyWindow();
}

BOOL CInPlaceEdit::CreateEdit(DWORD style, const RECT& rect, CWnd* parent, UINT controlId)
{
    // The state is reset before Create, so the same object can serve one edit after another and
    // each reports its own end.
    m_style = style;
    m_controlId = controlId;
    m_notified = false;
    m_ending = false;
    m_dragging = false;
    if (!Create(style, rect, parent, CS_DBLCLKS))
        return FALSE;
    // Comes after Create because a height of 0 is taken from the client area. It also replaces an
    // earlier font, so a caller chooses its own after CreateEdit.
    SetFontSpec("Arial", 0, 0);
    SetCursor(kCursorIBeam);
    return TRUE;
}

void CInPlaceEdit::SetColours(COLORREF text, COLORREF back)
{
    m_textColour = ArgbOf(text);
    m_backColour = ArgbOf(back);
    InvalidateRect(nullptr);
}

void CInPlaceEdit::SetFontSpec(const std::string& face, int style, float height)
{
    using namespace Gdiplus;
    const float cell = height > 0 ? height : float(GetClientRect().Height());
    m_cellHeight = std::max(1, int(cell + 0.5f));
    const INT fontStyle = ((style & 1) ? FontStyleBold : 0) | ((style & 2) ? FontStyleItalic : 0);
    FontFamily family(CString(face.c_str()));
    const FontFamily arial(u"Arial");
    const FontFamily& chosen = family.IsAvailable() ? family : arial;
    // The height names the font's cell (ascent and descent), as the system's fonts take it.
    const float em = chosen.GetEmHeight(fontStyle);
    const float ascentDescent = float(chosen.GetCellAscent(fontStyle) + chosen.GetCellDescent(fontStyle));
    // With an em of 2048 units, ascent plus descent of 2560 and a cell of 20 pixels, the em size
    // is 20 * 2048 / 2560 = 16. A family without usable metrics takes the cell height itself.
    const float emSize = em > 0 && ascentDescent > 0 ? float(m_cellHeight) * em / ascentDescent : float(m_cellHeight);
    m_font = std::make_unique<Font>(&chosen, emSize, fontStyle, UnitPixel);
    InvalidateRect(nullptr);
}

// Scrolling starts over with the new text. The listener is not told, since only Changed does that.
void CInPlaceEdit::SetWindowText(const std::string& text)
{
    m_text.SetWindowText(text);
    m_scrollX = 0;
    m_firstRow = 0;
    InvalidateRect(nullptr);
}

void CInPlaceEdit::SelectAll()
{
    m_text.SelectAll();
    InvalidateRect(nullptr);
}

void CInPlaceEdit::NotifyEnd(bool tab, bool clickThrough)
{
    if (m_notified)
        return;
    // Set before the call, so that an end caused from inside the listener is not reported again.
    m_notified = true;
    if (m_listener)
        m_listener->OnEditEnded(tab, clickThrough);
}

void CInPlaceEdit::GiveFocusBack()
{
    if (!m_holdsServerFocus)
        return;
    // Cleared first: EndEdit, WM_DESTROY and the destructor all come through here, and only the
    // first one after a take may return the focus.
    m_holdsServerFocus = false;
    if (WindowLayer* layer = WindowLayer::Existing(); layer && IsWindow())
        layer->Dispatcher().ReturnServerFocus(this, m_focusHolder);
}

void CInPlaceEdit::EndEdit(bool tab, bool clickThrough)
{
    // Losing the focus or capture during the steps below can bring WM_KILLFOCUS and so a nested
    // call; m_ending turns that away.
    if (!IsWindow() || m_ending)
        return;
    m_ending = true;
    NotifyEnd(tab, clickThrough);
    // The listener may have destroyed the window itself, so it is asked for again.
    if (IsWindow()) {
        if (GetCapture() == this)
            ReleaseCapture();
        GiveFocusBack();
        if (CWnd* parent = GetParent()) {
            // The covered area has to be read while the window still exists.
            const RECT covered = GetWindowRect();
            parent->InvalidateRect(&covered);
        }
        DestroyWindow();
    }
    m_ending = false;
}

LRESULT CInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_CHAR:
        OnChar(wParam);
        return 0;
    case WM_SETFOCUS:
        // What Escape will restore: the text as it was when the focus came.
        m_savedText = GetWindowText();
        SetLocalCapture(); // a click on any of our windows comes here, so one outside ends the edit
        if (WindowLayer* layer = WindowLayer::Existing(); layer && !m_holdsServerFocus) {
            m_focusHolder = layer->Dispatcher().TakeServerFocus(this);
            m_holdsServerFocus = true;
        }
        InvalidateRect(nullptr);
        break;
    case WM_KILLFOCUS: {
        // The base handling runs first because EndEdit destroys the window.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        EndEdit();
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return 0;
    case WM_LBUTTONUP: {
        m_dragging = false;
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // The base handling of the button may give up the capture; without taking it again, a
        // later click outside would not arrive here. It may also have ended the edit, hence the
        // tests.
        if (IsWindow() && GetFocus() == this)
            SetLocalCapture();
        return result;
    }
    case WM_MOUSEWHEEL:
        // Answered as handled, so the wheel neither scrolls the edit nor reaches the base class.
        return TRUE;
    case WM_DESTROY:
        // The parent went first: the edit still ends, once, with the text as it stands.
        if (!m_ending) {
            m_ending = true;
            NotifyEnd(false, false);
            m_ending = false;
        }
        GiveFocusBack();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CInPlaceEdit::OnKeyDown(WPARAM wParam)
{
    const int vk = int(wParam);
    const bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL);
    switch (vk) {
    case VK_RETURN:
        if (!Multiline()) {
            EndEdit();
        } else {
            m_text.Type('\n');
            Changed();
        }
        return;
    case VK_TAB:
        EndEdit(true, false);
        return;
    case VK_ESCAPE:
        // The old text goes back and is announced through Changed before the edit ends, so the
        // listener has seen the restored text when OnEditEnded comes.
        m_text.SetWindowText(m_savedText);
        m_text.MoveCaret(m_text.Lines().size(), false);
        Changed();
        EndEdit();
        return;
    default:
        break;
    }
    // Editing keys ask for their own repaint when something changes; a caret move changes no text,
    // so it repaints without telling the listener.
    if (!OnEditingKey(vk, shift, ctrl) && OnMovingKey(vk, shift, ctrl))
        InvalidateRect(nullptr);
}

bool CInPlaceEdit::OnEditingKey(int vk, bool shift, bool ctrl)
{
    const ClipboardKey clipboard = ClipboardKeyOf(vk, shift, ctrl);
    if (clipboard == ClipboardKey::Copy)
        Copy();
    else if (clipboard == ClipboardKey::Cut)
        Cut();
    else if (clipboard == ClipboardKey::Paste)
        Paste();
    else if (ctrl && vk == 'A')
        SelectAll();
    else if (vk == VK_BACK) {
        if (m_text.Backspace())
            Changed();
    } else if (vk == VK_DELETE) {
        if (m_text.Delete())
            Changed();
    } else {
        // True means the key was recognised, even if it changed nothing, as Backspace at the start
        // of the text. Only false lets OnMovingKey look at it.
        return false;
    }
    return true;
}

bool CInPlaceEdit::OnMovingKey(int vk, bool shift, bool ctrl)
{
    size_t to = 0;
    switch (vk) {
    case VK_LEFT:
        to = ctrl ? m_text.WordLeft() : m_text.Left();
        break;
    case VK_RIGHT:
        to = ctrl ? m_text.WordRight() : m_text.Right();
        break;
    case VK_HOME:
        to = ctrl ? 0 : m_text.LineStart(m_text.Caret());
        break;
    case VK_END:
        to = ctrl ? m_text.Lines().size() : m_text.LineEnd(m_text.Caret());
        break;
    case VK_UP:
    case VK_DOWN:
        if (!Multiline())
            return false;
        to = VerticalTarget(vk == VK_UP ? -1 : 1);
        break;
    default:
        return false;
    }
    m_text.MoveCaret(to, shift);
    return true;
}

void CInPlaceEdit::OnChar(WPARAM c)
{
    // Control characters (Enter, Tab, Escape, Backspace, Ctrl with a letter) type nothing.
    const auto character = static_cast<unsigned char>(c & 0xFF);
    // Bytes from 0x80 up pass: they are code page 1252 characters, which Shown converts.
    if (character < 0x20 || character == 0x7F)
        return;
    m_text.Type(static_cast<char>(character));
    Changed();
}

void CInPlaceEdit::OnLButtonDown(LPARAM point, bool doubleClick)
{
    const POINT client{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    // The capture brings clicks from outside too; such a click ends the edit and is reported as a
    // click through.
    if (!GetClientRect().Contains(client)) {
        EndEdit(false, true);
        return;
    }
    // A double click asks for the character under the pointer, not the nearest caret place, so the
    // right half of a word's last letter still selects that word.
    const size_t at = OffsetAt(client, doubleClick);
    if (doubleClick) {
        m_text.Select(m_text.WordStart(at), m_text.WordEnd(at));
        m_dragging = false;
    } else {
        m_text.MoveCaret(at, Held(VK_SHIFT));
        m_dragging = true;
    }
    InvalidateRect(nullptr);
}

void CInPlaceEdit::OnMouseMove(WPARAM flags, LPARAM point)
{
    if (!m_dragging || !(flags & MK_LBUTTON))
        return;
    const size_t at = OffsetAt({GET_X_LPARAM(point), GET_Y_LPARAM(point)});
    if (at == m_text.Caret())
        return;
    m_text.MoveCaret(at, true);
    InvalidateRect(nullptr);
}

void CInPlaceEdit::Copy()
{
    // A password never reaches the clipboard; Cut refuses it as well, before it deletes anything.
    if (!Password() && m_text.HasSelection())
        Clipboard::SetText(m_text.SelectedText());
}

void CInPlaceEdit::Cut()
{
    if (Password() || !m_text.HasSelection())
        return;
    Copy();
    if (m_text.Delete())
        Changed();
}

void CInPlaceEdit::Paste()
{
    if (!Clipboard::Open())
        return;
    // This copy outlives the object: if the edit is deleted during the read, the destructor sets
    // the shared flag to false, and *alive must be tested before any member is touched.
    const std::shared_ptr<bool> alive = m_alive;
    // A read from another program serves our windows while it waits.
    const std::optional<std::string> text = Clipboard::Get(CF_TEXT);
    Clipboard::Close();
    if (!*alive || !IsWindow() || !text)
        return;
    if (m_text.Insert(*text, !Multiline()))
        Changed();
}

void CInPlaceEdit::Changed()
{
    InvalidateRect(nullptr);
    if (m_listener)
        m_listener->OnEditTextChanged();
}

std::u16string CInPlaceEdit::Shown(size_t from, size_t to) const
{
    if (to <= from)
        return {};
    // One mark per byte, as code page 1252 also gives one UTF-16 unit per byte. Offsets into the
    // text thus fit the shown string in both cases.
    if (Password())
        return std::u16string(to - from, kPasswordCharacter);
    return cp1252::ToUtf16(std::string_view(m_text.Lines()).substr(from, to - from));
}

float CInPlaceEdit::TextWidth(Gdiplus::Graphics& g, size_t rowStart, size_t offset) const
{
    const std::u16string shown = Shown(rowStart, offset);
    if (shown.empty() || !m_font)
        return 0;
    Gdiplus::RectF box;
    // The layout box is far larger than a row, so nothing wraps while measuring. PaintRow draws
    // with the same font and format, which keeps caret and selection on the glyphs.
    g.MeasureString(shown.c_str(), INT(shown.size()), m_font.get(), Gdiplus::RectF(0, 0, 32767.0f, 32767.0f),
                    &m_format, &box);
    return box.Width;
}

int CInPlaceEdit::LineHeight() const { return std::max(1, m_cellHeight); }

// Cuts one line into rows that join without gaps. In "one two three" with room for "one tw", fits
// is 6, the last space before it is at 3, and the first row is 0 to 4; the next starts at "two".
void CInPlaceEdit::WrapLine(Gdiplus::Graphics& g, size_t start, size_t end, float room,
                            std::vector<Row>& rows) const
{
    const std::string& text = m_text.Lines();
    while (TextWidth(g, start, end) > room) {
        // The longest part that fits, found by halving: widths grow with the length.
        size_t fits = start + 1, over = end;
        while (over - fits > 1) {
            const size_t mid = fits + (over - fits) / 2;
            (TextWidth(g, start, mid) <= room ? fits : over) = mid;
        }
        // A word that does not fit goes whole to the next row; spaces stay at the row's end.
        size_t breakAt = fits;
        if (text[fits] == ' ') {
            while (breakAt < end && text[breakAt] == ' ')
                ++breakAt;
        } else {
            // A word longer than the row has no space to break at and is cut at fits.
            const size_t space = text.rfind(' ', fits - 1);
            if (space != std::string::npos && space >= start && space + 1 > start)
                breakAt = space + 1;
        }
        // Only trailing spaces or a single character are left over; they stay on the last row
        // although it is too wide.
        if (breakAt >= end)
            break;
        rows.push_back({start, breakAt, true});
        start = breakAt;
    }
    rows.push_back({start, end, false});
}

std::vector<CInPlaceEdit::Row> CInPlaceEdit::Rows(Gdiplus::Graphics& g) const
{
    std::vector<Row> rows;
    const std::string& text = m_text.Lines();
    const float room = std::max(1.0f, float(GetClientRect().Width()) - 2 * kMargin);
    // Leaves after a row has been pushed, so even an empty text has one row. RowOf, OffsetAt and
    // Paint index the result relying on that.
    for (size_t start = 0;;) {
        const size_t end = m_text.LineEnd(start);
        if (Wraps())
            WrapLine(g, start, end, room, rows);
        else
            rows.push_back({start, end, false});
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return rows;
}

// With rows starting at 0 and 4, offset 3 gives row 0 and offset 4 gives row 1.
size_t CInPlaceEdit::RowOf(const std::vector<Row>& rows, size_t offset)
{
    // The caret at a wrap shows at the start of the next row.
    const auto after = std::upper_bound(rows.begin(), rows.end(), offset,
                                        [](size_t o, const Row& row) { return o < row.start; });
    return after == rows.begin() ? 0 : size_t(after - rows.begin()) - 1;
}

size_t CInPlaceEdit::OffsetInRow(Gdiplus::Graphics& g, const Row& row, float x, bool characterUnder) const
{
    // The caret at a wrap belongs to the next row, so this row ends before it.
    const size_t last = row.wrapped && row.end > row.start ? row.end - 1 : row.end;
    if (x <= 0 || last == row.start)
        return row.start;
    // The first boundary at or right of x, found by halving, then the nearer of it and the
    // one before: each step measures one prefix, so a long line costs its length times
    // the log of it, not its square.
    size_t low = row.start, high = last;
    if (TextWidth(g, row.start, high) < x)
        return high;
    // Throughout, the width up to low is less than x and the width up to high is not. With
    // boundaries at 0, 10 and 20 and x at 17, low ends at 1 and high at 2: the character under x
    // is 1, the nearer caret place 2.
    while (high - low > 1) {
        const size_t mid = low + (high - low) / 2;
        (TextWidth(g, row.start, mid) < x ? low : high) = mid;
    }
    if (characterUnder)
        return low;
    const float before = TextWidth(g, row.start, low), after = TextWidth(g, row.start, high);
    return x - before <= after - x ? low : high;
}

size_t CInPlaceEdit::OffsetAt(POINT client, bool characterUnder)
{
    const std::unique_ptr<Gdiplus::Graphics> g = Surface().NewGraphics();
    if (!g)
        return m_text.Caret();
    const std::vector<Row> rows = Rows(*g);
    // A point above the window counts as the first visible row and one below the text as the last
    // row, so a drag outside still finds an offset.
    const size_t row = std::min(rows.size() - 1, m_firstRow + size_t(std::max<LONG>(0, client.y) / LineHeight()));
    return OffsetInRow(*g, rows[row], float(client.x) - kMargin + m_scrollX, characterUnder);
}

// Unwrapped lines are left to m_text. With wrapping, rows on screen count, and the caret goes to
// the place nearest its present x, which suits letters of unequal width. From the first row up it
// goes to the start of the text, from the last row down to its end.
size_t CInPlaceEdit::VerticalTarget(int rowsDown)
{
    if (!Wraps())
        return rowsDown < 0 ? m_text.Up() : m_text.Down();
    const std::unique_ptr<Gdiplus::Graphics> g = Surface().NewGraphics();
    if (!g)
        return m_text.Caret();
    const std::vector<Row> rows = Rows(*g);
    const size_t row = RowOf(rows, m_text.Caret());
    if ((rowsDown < 0 && row == 0) || (rowsDown > 0 && row + 1 >= rows.size()))
        return rowsDown < 0 ? 0 : m_text.Lines().size();
    const size_t target = rowsDown < 0 ? row - 1 : row + 1;
    return OffsetInRow(*g, rows[target], TextWidth(*g, rows[row].start, m_text.Caret()), false);
}

// Scrolls only as far as the caret needs. With room for 100 pixels and no scroll, a caret at 150
// scrolls to 50; back at 120 nothing moves, and at 30 the scroll becomes 30.
void CInPlaceEdit::ScrollToCaret(Gdiplus::Graphics& g, const std::vector<Row>& rows)
{
    const RECT client = GetClientRect();
    const size_t caret = m_text.Caret();
    const size_t caretRow = RowOf(rows, caret);
    if (!Wraps()) {
        const float caretX = TextWidth(g, rows[caretRow].start, caret);
        const float room = std::max(1.0f, float(client.Width()) - 2 * kMargin);
        if (caretX - m_scrollX > room)
            m_scrollX = caretX - room;
        if (caretX < m_scrollX)
            m_scrollX = caretX;
    } else {
        m_scrollX = 0;
    }
    if (!Multiline())
        return;
    const size_t visible = std::max<size_t>(1, size_t(client.Height() / LineHeight()));
    if (caretRow < m_firstRow)
        m_firstRow = caretRow;
    // The caret's row becomes the last visible one: with 3 visible rows and the caret in row 5,
    // the first is 3.
    if (caretRow >= m_firstRow + visible)
        m_firstRow = caretRow + 1 - visible;
}

void CInPlaceEdit::PaintRow(Gdiplus::Graphics& g, const Row& row, float y)
{
    using namespace Gdiplus;
    const float x0 = kMargin - m_scrollX;
    const std::u16string shown = Shown(row.start, row.end);
    SolidBrush ink{Color(m_textColour)};
    g.DrawString(shown.c_str(), INT(shown.size()), m_font.get(), PointF(x0, y), &m_format, &ink);
    // The part of the selection inside this row; it is empty for rows the selection does not
    // touch.
    const size_t from = std::max(m_text.SelectionStart(), row.start), to = std::min(m_text.SelectionEnd(), row.end);
    if (from >= to)
        return;
    const float left = x0 + TextWidth(g, row.start, from), right = x0 + TextWidth(g, row.start, to);
    const RectF selected(left, y, right - left, float(LineHeight()));
    SolidBrush back{Color(kSelectionBack)}, lit{Color(kSelectionText)};
    g.FillRectangle(&back, selected);
    g.SetClip(selected);
    // The whole row is drawn again, clipped to the selection, so its letters keep exactly the
    // places they had in the first drawing.
    g.DrawString(shown.c_str(), INT(shown.size()), m_font.get(), PointF(x0, y), &m_format, &lit);
    g.ResetClip();
}

void CInPlaceEdit::Paint()
{
    using namespace Gdiplus;
    CPaintScope paint(*this, true);
    Graphics* g = paint.Graphics();
    if (!g)
        return;
    const RECT client = GetClientRect();
    SolidBrush back{Color(m_backColour)};
    g->FillRectangle(&back, 0.0f, 0.0f, float(client.Width()), float(client.Height()));
    // Without a usable font nothing can be measured, so only the background shows.
    if (!m_font || !m_font->IsAvailable())
        return;
    const std::vector<Row> rows = Rows(*g);
    // Must come before the rows are drawn, since it sets the m_firstRow and m_scrollX they are
    // placed by.
    ScrollToCaret(*g, rows);
    const size_t caretRow = RowOf(rows, m_text.Caret());
    for (size_t i = m_firstRow; i < rows.size(); ++i) {
        const float y = float((i - m_firstRow) * size_t(LineHeight()));
        if (y >= float(client.Height()))
            break;
        PaintRow(*g, rows[i], y);
        // The caret is drawn after its row, so the selection cannot cover it; rounding x keeps the
        // one-pixel bar on a single pixel column.
        if (GetFocus() == this && i == caretRow) {
            const float x = std::round(kMargin - m_scrollX + TextWidth(*g, rows[i].start, m_text.Caret()));
            SolidBrush ink{Color(m_textColour)};
            g->FillRectangle(&ink, x, y, 1.0f, float(LineHeight()));
        }
    }
}
