#include "platform/window/CInPlaceEdit.h"

#include "platform/win/KeyState.h"
#include "platform/window/CursorTable.h"
#include "platform/window/PaintScope.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMargin = 2.0f; // pixels before the text and after the caret
constexpr Gdiplus::ARGB kSelectionBack = 0xFF3078D0, kSelectionText = 0xFFFFFFFF;

Gdiplus::ARGB ArgbOf(COLORREF colour)
{
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace

CInPlaceEdit::~CInPlaceEdit()
{
    m_listener = nullptr;
    DestroyWindow();
}

BOOL CInPlaceEdit::CreateEdit(DWORD style, const RECT& rect, CWnd* parent, UINT controlId)
{
    m_style = style;
    m_controlId = controlId;
    m_notified = false;
    m_ending = false;
    if (!Create(style, rect, parent))
        return FALSE;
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
    const float emSize = em > 0 && ascentDescent > 0 ? float(m_cellHeight) * em / ascentDescent : float(m_cellHeight);
    m_font = std::make_unique<Font>(&chosen, emSize, fontStyle, UnitPixel);
    InvalidateRect(nullptr);
}

void CInPlaceEdit::SetWindowText(const std::string& text)
{
    m_text.SetWindowText(text);
    m_scrollX = 0;
    m_firstLine = 0;
    InvalidateRect(nullptr);
}

void CInPlaceEdit::SelectAll()
{
    m_text.SelectAll();
    InvalidateRect(nullptr);
}

void CInPlaceEdit::NotifyEnd()
{
    if (m_notified)
        return;
    m_notified = true;
    if (m_listener)
        m_listener->OnEditEnded();
}

void CInPlaceEdit::EndEdit()
{
    if (!IsWindow() || m_ending)
        return;
    m_ending = true;
    NotifyEnd();
    if (IsWindow()) {
        if (GetCapture() == this)
            ReleaseCapture();
        if (CWnd* parent = GetParent()) {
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
        m_savedText = GetWindowText();
        SetCapture(); // a click anywhere comes here, so one outside ends the edit
        InvalidateRect(nullptr);
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        EndEdit();
        return result;
    }
    case WM_LBUTTONDOWN:
        OnLButtonDown(lParam);
        return 0;
    case WM_MOUSEWHEEL:
        return TRUE;
    case WM_DESTROY:
        // The parent went first: the edit still ends, once, with the text as it stands.
        if (!m_ending) {
            m_ending = true;
            NotifyEnd();
            m_ending = false;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CInPlaceEdit::OnKeyDown(WPARAM vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (int(vk)) {
    case VK_RETURN:
        if (!Multiline()) {
            EndEdit();
        } else {
            m_text.Type('\n');
            Changed();
        }
        return;
    case VK_TAB:
        EndEdit();
        return;
    case VK_ESCAPE:
        m_text.SetWindowText(m_savedText);
        m_text.MoveCaret(m_text.Lines().size(), false);
        Changed();
        EndEdit();
        return;
    case VK_BACK:
        if (m_text.Backspace())
            Changed();
        return;
    case VK_DELETE:
        if (m_text.Delete())
            Changed();
        return;
    case VK_LEFT:
        m_text.MoveCaret(m_text.Left(), shift);
        break;
    case VK_RIGHT:
        m_text.MoveCaret(m_text.Right(), shift);
        break;
    case VK_HOME:
        m_text.MoveCaret(m_text.LineStart(m_text.Caret()), shift);
        break;
    case VK_END:
        m_text.MoveCaret(m_text.LineEnd(m_text.Caret()), shift);
        break;
    case VK_UP:
        if (Multiline())
            m_text.MoveCaret(m_text.Up(), shift);
        break;
    case VK_DOWN:
        if (Multiline())
            m_text.MoveCaret(m_text.Down(), shift);
        break;
    default:
        return;
    }
    InvalidateRect(nullptr);
}

void CInPlaceEdit::OnChar(WPARAM c)
{
    // Control characters (Enter, Tab, Escape, Backspace, Ctrl with a letter) type nothing.
    const auto character = static_cast<unsigned char>(c & 0xFF);
    if (character < 0x20 || character == 0x7F)
        return;
    m_text.Type(static_cast<char>(character));
    Changed();
}

void CInPlaceEdit::OnLButtonDown(LPARAM point)
{
    const POINT client{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    if (!GetClientRect().Contains(client)) {
        EndEdit();
        return;
    }
    m_text.MoveCaret(OffsetAt(client), false);
    InvalidateRect(nullptr);
}

void CInPlaceEdit::Changed()
{
    InvalidateRect(nullptr);
    if (m_listener)
        m_listener->OnEditTextChanged();
}

std::string CInPlaceEdit::Shown(size_t from, size_t to) const
{
    if (to <= from)
        return {};
    if (m_style & ES_PASSWORD)
        return std::string(to - from, '*');
    return m_text.Lines().substr(from, to - from);
}

float CInPlaceEdit::TextWidth(Gdiplus::Graphics& g, size_t lineStart, size_t offset) const
{
    const std::string shown = Shown(lineStart, offset);
    if (shown.empty() || !m_font)
        return 0;
    Gdiplus::RectF box;
    g.MeasureString(CString(shown.c_str()), m_font.get(), Gdiplus::RectF(0, 0, 32767.0f, 32767.0f), &m_format,
                    &box);
    return box.Width;
}

int CInPlaceEdit::LineHeight() const { return std::max(1, m_cellHeight); }

size_t CInPlaceEdit::OffsetAt(POINT client)
{
    const std::unique_ptr<Gdiplus::Graphics> g = Surface().NewGraphics();
    if (!g)
        return m_text.Caret();
    size_t start = 0;
    const size_t line = m_firstLine + size_t(std::max<LONG>(0, client.y) / LineHeight());
    for (size_t i = 0; i < line && start < m_text.Lines().size(); ++i)
        start = std::min(m_text.LineEnd(start) + 1, m_text.Lines().size());
    const size_t end = m_text.LineEnd(start);
    const float x = float(client.x) - kMargin + m_scrollX;
    size_t best = start;
    float bestDistance = std::abs(x);
    for (size_t offset = start + 1; offset <= end; ++offset) {
        const float distance = std::abs(x - TextWidth(*g, start, offset));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = offset;
        }
    }
    return best;
}

void CInPlaceEdit::ScrollToCaret(Gdiplus::Graphics& g)
{
    const RECT client = GetClientRect();
    const size_t caret = m_text.Caret();
    const float caretX = TextWidth(g, m_text.LineStart(caret), caret);
    const float room = std::max(1.0f, float(client.Width()) - 2 * kMargin);
    if (caretX - m_scrollX > room)
        m_scrollX = caretX - room;
    if (caretX < m_scrollX)
        m_scrollX = caretX;
    if (!Multiline())
        return;
    const size_t caretLine = size_t(std::count(m_text.Lines().begin(), m_text.Lines().begin() + long(caret), '\n'));
    const size_t visible = std::max<size_t>(1, size_t(client.Height() / LineHeight()));
    if (caretLine < m_firstLine)
        m_firstLine = caretLine;
    if (caretLine >= m_firstLine + visible)
        m_firstLine = caretLine + 1 - visible;
}

void CInPlaceEdit::PaintLine(Gdiplus::Graphics& g, size_t start, size_t end, float y)
{
    using namespace Gdiplus;
    const float x0 = kMargin - m_scrollX;
    const CString shown(Shown(start, end).c_str());
    SolidBrush ink{Color(m_textColour)};
    g.DrawString(shown, m_font.get(), PointF(x0, y), &m_format, &ink);
    const size_t from = std::max(m_text.SelectionStart(), start), to = std::min(m_text.SelectionEnd(), end);
    if (from >= to)
        return;
    const float left = x0 + TextWidth(g, start, from), right = x0 + TextWidth(g, start, to);
    const RectF selected(left, y, right - left, float(LineHeight()));
    SolidBrush back{Color(kSelectionBack)}, lit{Color(kSelectionText)};
    g.FillRectangle(&back, selected);
    g.SetClip(selected);
    g.DrawString(shown, m_font.get(), PointF(x0, y), &m_format, &lit);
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
    if (!m_font || !m_font->IsAvailable())
        return;
    ScrollToCaret(*g);
    const std::string& text = m_text.Lines();
    size_t start = 0;
    for (size_t line = 0; start <= text.size(); ++line) {
        const size_t end = m_text.LineEnd(start);
        if (line >= m_firstLine) {
            const float y = float((line - m_firstLine) * size_t(LineHeight()));
            if (y >= float(client.Height()))
                break;
            PaintLine(*g, start, end, y);
            if (GetFocus() == this && m_text.Caret() >= start && m_text.Caret() <= end) {
                const float x = std::round(kMargin - m_scrollX + TextWidth(*g, start, m_text.Caret()));
                SolidBrush ink{Color(m_textColour)};
                g->FillRectangle(&ink, x, y, 1.0f, float(LineHeight()));
            }
        }
        start = end + 1;
    }
}
