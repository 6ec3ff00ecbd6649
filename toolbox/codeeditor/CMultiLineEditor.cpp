/*
 * Adds syntax colours, line marks, a numbered margin and drawing without a window to the text
 * view, on behalf of an owner. Edits, paste, cut, undo and redo end in TellOwnerOfChange, which
 * stores text and marks in the owner's state, recolours, and then reports the change. Recolour
 * analyses the whole text and leaves one run list per line in m_lineRuns, from which DrawLineText
 * paints. Marks are flag bits on the lines of m_text; the margin and the line background are both
 * derived from them.
 */
#include "toolbox/codeeditor/CMultiLineEditor.h"

#include "engine/protocol/CMultiLineEditorParser.h"
#include "platform/mfc/Cp1252.h"
#include "toolbox/codeeditor/CodeColouring.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

constexpr Gdiplus::ARGB Opaque(uint8_t r, uint8_t g, uint8_t b)
{
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// The palette by index; anything else is red.
constexpr Gdiplus::ARGB kPalette[] = {
    Opaque(255, 255, 255), Opaque(0, 0, 0),       Opaque(248, 248, 248), Opaque(200, 200, 200),
    Opaque(230, 230, 230), Opaque(50, 105, 195),  Opaque(255, 255, 255), Opaque(220, 220, 220),
    Opaque(150, 150, 150), Opaque(0, 0, 220),     Opaque(255, 255, 255), Opaque(220, 220, 0),
    Opaque(0, 0, 0),       Opaque(220, 0, 0),     Opaque(255, 255, 255),
};

// A marker group as the margin and the background show it, first listed first shown.
struct MarkerLook {
    uint32_t mask;
    // circle and text are palette indices for GetColour, while background is a finished ARGB
    // value.
    int circle;
    int text;
    Gdiplus::ARGB background;
};
constexpr MarkerLook kMarkerLooks[] = {
    {CMultiLineEditor::kErrorMarks, CMultiLineEditor::kColourError, CMultiLineEditor::kColourErrorText,
     Opaque(255, 240, 240)},
    {CMultiLineEditor::kWarningMarks, CMultiLineEditor::kColourWarning, CMultiLineEditor::kColourWarningText,
     Opaque(255, 235, 110)},
    {CMultiLineEditor::kNoteMarks, CMultiLineEditor::kColourNote, CMultiLineEditor::kColourNoteText,
     Opaque(210, 235, 255)},
    {CMultiLineEditor::kBookmarks, CMultiLineEditor::kColourBookmark, CMultiLineEditor::kColourBookmarkText,
     Opaque(240, 240, 240)},
};
constexpr Gdiplus::ARGB kPlainBookmarkBackground = Opaque(235, 245, 235);

// The first matching group wins, so a line with both an error and a bookmark looks like an error.
// Null means that no group has a bit set.
const MarkerLook* LookOf(uint32_t flags)
{
    for (const MarkerLook& look : kMarkerLooks)
        if (flags & look.mask)
            return &look;
    return nullptr;
}

// A colour reference (red in the low byte) as an opaque ARGB value.
Gdiplus::ARGB FromColourRef(uint32_t colour)
{
    // 0x0000FF, pure red, becomes 0xFFFF0000; the casts drop the reference's top byte.
    return Opaque(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
}

// At least two digits, so the margin keeps its width from 1 to 99 lines and grows at 100.
int DigitsOf(int count)
{
    int digits = 1;
    for (; count >= 10; count /= 10)
        ++digits;
    return std::max(2, digits);
}

} // namespace

CMultiLineEditor::CMultiLineEditor(IEmbeddedEditor* owner) : m_owner(owner)
{
    m_numberFormat.SetAlignment(Gdiplus::StringAlignmentFar);
    m_markFormat.SetAlignment(Gdiplus::StringAlignmentCenter);
    m_markFormat.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    AttachBuffer(&m_text);
}

CMultiLineEditor::~CMultiLineEditor()
{
    DestroyWindow(); // no message reaches this editor's hooks once its members go
    // The base class outlives m_text during destruction, so it must let go of the buffer here.
    AttachBuffer(nullptr);
}

// Loads a text without telling the owner and without a colour pass; colours follow when Recolour
// runs.
void CMultiLineEditor::SetText(std::string_view text)
{
    m_text.SetText(text);
    AttachBuffer(&m_text); // caret and scrolling back to the start of the new text
    UpdateDigitCount();
}

void CMultiLineEditor::SaveState(CMultiLineStateData& state)
{
    state.text = CString(GetText().c_str());
    state.markers.clear();
    // Only marked lines get an entry, so a line missing from the map means no flags.
    for (int line = 0; line < m_text.GetLineCount(); ++line)
        if (const uint32_t flags = m_text.GetLineFlags(line))
            state.markers[line] = int32_t(flags);
    state.firstVisibleLine = GetTopLine();
}

void CMultiLineEditor::RestoreState(const CMultiLineStateData& state)
{
    SetText(std::string_view(state.text.GetString(), size_t(state.text.GetLength())));
    for (int line = 0; line < m_text.GetLineCount(); ++line)
        m_text.SetLineFlags(line, 0);
    m_hasBookmarks = false;
    for (const auto& [line, flags] : state.markers) {
        if (line < 0 || line >= m_text.GetLineCount())
            continue;
        m_text.SetLineFlags(line, uint32_t(flags));
        // Compared as a number: any value above the note mask counts as a bookmark, so the
        // bookmark bits must lie above the note bits.
        m_hasBookmarks = m_hasBookmarks || uint32_t(flags) > kNoteMarks;
    }
    // Comes after SetText, which scrolls back to the start.
    ScrollToLine(state.firstVisibleLine);
    if (IsWindow())
        InvalidateRect(nullptr);
}

// Rendering without a window ------------------------------------------------------------

void CMultiLineEditor::RenderToGraphics(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, float zoom)
{
    // Once there is a window, this draws nothing.
    if (IsWindow())
        return;
    const Gdiplus::GraphicsState saved = g.Save();
    g.IntersectClip(Gdiplus::RectF(float(rect.X), float(rect.Y), float(rect.Width), float(rect.Height)));
    ShowMargin(float(rect.Width) > 40 * zoom && float(rect.Height) > 2 * zoom);
    // Twice the zoom, rounded: 6.3 gives 12.6 and so 13. A zoom that is not a number, or a result
    // out of range, falls back to height 1.
    const double height = std::trunc(2.0 * double(zoom) + 0.5);
    const int fontHeight = height >= 1 && height <= double(INT32_MAX) ? int(height) : 1;
    // The font is chosen anew only when its height changes. The value -1 forces that after a
    // window has selected a font of its own.
    if (fontHeight != m_renderFontHeight) {
        SelectFont("Courier New", fontHeight);
        m_renderFontHeight = fontHeight;
    }
    const RECT area{rect.X, rect.Y, rect.X + std::max(0, rect.Width), rect.Y + std::max(0, rect.Height)};
    SetRenderArea(area);
    PaintRows(g, area, true);
    // Worked out while the render area is still set, so that HasMoreBelow can answer later for the
    // area just drawn.
    m_moreBelow = GetTopLine() + GetScreenLines() < m_text.GetLineCount();
    SetRenderArea(std::nullopt);
    g.Restore(saved);
}

bool CMultiLineEditor::HasMoreBelow()
{
    if (!IsWindow())
        return m_moreBelow;
    return GetTopLine() + GetScreenLines() < m_text.GetLineCount();
}

void CMultiLineEditor::PutCaretOnLine(int line)
{
    // A line past the end goes to the last one: 99 in a text of ten lines becomes 9. The clamp
    // needs a buffer with at least one line.
    SetCursorPos(Position{std::clamp(line, 0, m_text.GetLineCount() - 1), 0});
}

CWnd* CMultiLineEditor::CreateEditingWindow(CWnd& parent, const RECT& rect, UINT id)
{
    // Null both when a window already exists and when creating one fails.
    if (IsWindow() || !CreateView(WS_CHILD | WS_VISIBLE, rect, &parent, id))
        return nullptr;
    m_renderFontHeight = -1;
    return this;
}

// The colour pass -------------------------------------------------------------------------

void CMultiLineEditor::Recolour()
{
    // Without a parser the present runs and marks stay as they are.
    CMultiLineEditorParser* parser = m_owner ? m_owner->GetParser() : nullptr;
    if (!parser)
        return;
    const std::string text = GetText();
    const CString code(text.c_str());
    ColourSpanList spans;
    int stop = -1;
    switch (parser->GetLanguage()) {
    case CMultiLineEditorParser::kDspCode:
        stop = ColourDspCode(code, spans);
        break;
    case CMultiLineEditorParser::kAssembler:
        stop = ColourAsmCode(code, spans);
        break;
    // This branch replaces the runs and reports the verdict itself, so it must not go on to the
    // slicing below.
    case CMultiLineEditorParser::kOwnColouring:
        ColourOwnLines(*parser, code);
        return;
    default:
        break;
    }
    // Each line counts its characters and its CR LF; its runs are cut from the text's spans.
    std::vector<ColourSpanList::LineBounds> lines;
    lines.reserve(size_t(m_text.GetLineCount()));
    int errorLine = -1;
    int32_t start = 0;
    // For the lines "ab" and "c" the bounds are 0 to 1 and 4 to 4. A stop at 2 or 3, on the CR LF,
    // still belongs to the first line. An empty line gets a last position one before its start,
    // and a stop of -1 matches no line.
    for (int line = 0; line < m_text.GetLineCount(); ++line) {
        const int32_t length = m_text.GetLineLength(line);
        lines.push_back({start, start + length - 1});
        if (stop >= start && stop < start + length + 2)
            errorLine = line;
        start += length + 2;
    }
    // No spans at all gives no lists rather than empty ones, so the base class draws the lines in
    // its plain way.
    ReplaceLineRuns(spans.IsEmpty() ? std::vector<ColourSpanList>() : ColourSpanList::SliceLines(spans, lines));
    ShowColourVerdict(parser->OnColoured(errorLine));
}

void CMultiLineEditor::ColourOwnLines(CMultiLineEditorParser& parser, const CString& code)
{
    std::vector<std::vector<CMultiLineEditorParser::Run>> lines;
    // If the parser declines, the old runs stay, but it is still asked for its verdict.
    if (parser.ColourLines(code, lines)) {
        std::vector<ColourSpanList> runs(lines.size());
        for (size_t line = 0; line < lines.size(); ++line)
            for (const CMultiLineEditorParser::Run& run : lines[line])
                runs[line].AddSpan(run.first, run.last, run.colour);
        ReplaceLineRuns(std::move(runs));
    }
    ShowColourVerdict(parser.OnColoured(-1));
}

void CMultiLineEditor::ReplaceLineRuns(std::vector<ColourSpanList> runs)
{
    // A line without a list is drawn otherwise than one with an empty list.
    for (size_t line = 0; line < std::max(runs.size(), m_lineRuns.size()); ++line) {
        // Compares old and new before the move below replaces the old lists. Running to the longer
        // of the two also repaints lines that gain or lose a list.
        const bool had = line < m_lineRuns.size(), has = line < runs.size();
        if (had != has || (had && !(m_lineRuns[line] == runs[line])))
            InvalidateLineRange(int(line), int(line));
    }
    m_lineRuns = std::move(runs);
}

void CMultiLineEditor::ShowColourVerdict(int markedLine)
{
    if (markedLine >= 0)
        SetErrorMark(markedLine, 0, true);
    else
        ClearErrorMarks(-1);
}

void CMultiLineEditor::SetLineFlags(int line, uint32_t flags)
{
    // SetMark and ClearMarks call this for whole texts; leaving unchanged lines alone keeps the
    // repainting to those that differ.
    if (m_text.GetLineFlags(line) == flags)
        return;
    m_text.SetLineFlags(line, flags);
    InvalidateLineRange(line, line);
}

void CMultiLineEditor::TellOwnerOfChange()
{
    if (!m_owner)
        return;
    // Stored before OnTextChanged, so the owner finds the new text in its state when it is told.
    if (CMultiLineStateData* state = m_owner->GetEditedState())
        SaveState(*state);
    Recolour();
    m_owner->OnTextChanged();
}

// Markers --------------------------------------------------------------------------------

void CMultiLineEditor::SetMark(int line, int n, bool move, int shift, uint32_t group)
{
    // A negative line takes the mark away everywhere instead of setting it.
    if (line < 0) {
        ClearMarks(n, shift, group);
        return;
    }
    // The number of bits in group is the number of marks it has: a mask of four bits allows n from
    // 0 to 3. The bits must be adjacent and start at shift.
    if (line >= m_text.GetLineCount() || n < 0 || n >= std::popcount(group))
        return;
    const uint32_t bit = 1u << (shift + n);
    // With move set, mark n exists once in the text, so it is first taken from the other lines.
    if (move)
        for (int other = 0; other < m_text.GetLineCount(); ++other)
            if (other != line)
                SetLineFlags(other, m_text.GetLineFlags(other) & ~bit);
    SetLineFlags(line, m_text.GetLineFlags(line) | bit);
}

void CMultiLineEditor::ClearMarks(int n, int shift, uint32_t group)
{
    // A negative n passes this test and clears the whole group.
    if (n >= std::popcount(group))
        return;
    const uint32_t mask = n < 0 ? group : 1u << (shift + n);
    for (int line = 0; line < m_text.GetLineCount(); ++line)
        SetLineFlags(line, m_text.GetLineFlags(line) & ~mask);
}

// A negative n toggles the plain bookmark, 0 to 9 a numbered one in bits 21 to 30. The plain one
// is not added to a line that has a numbered one, which is what the comparison with 0x200000 (bit
// 21) tests.
void CMultiLineEditor::ToggleBookmark(int line, int n)
{
    if (line < 0 || line >= m_text.GetLineCount() || n >= 10)
        return;
    const uint32_t flags = m_text.GetLineFlags(line);
    if (n < 0) {
        if (flags & kPlainBookmark)
            m_text.SetLineFlags(line, flags & ~kPlainBookmark);
        else if (flags < 0x200000u)
            m_text.SetLineFlags(line, flags | kPlainBookmark);
    } else {
        const uint32_t bit = 1u << (21 + n);
        if (flags & bit) {
            m_text.SetLineFlags(line, flags & ~bit);
        } else {
            // A number is unique in the text, so it leaves its old line first. The new line also
            // loses its other bookmarks but keeps its error, warning and note bits.
            for (int other = 0; other < m_text.GetLineCount(); ++other)
                m_text.SetLineFlags(other, m_text.GetLineFlags(other) & ~bit);
            m_text.SetLineFlags(line, (flags & ~kBookmarks) | bit);
        }
    }
    // Counted afresh, since removing one bookmark does not tell whether others remain.
    m_hasBookmarks = false;
    for (int other = 0; other < m_text.GetLineCount() && !m_hasBookmarks; ++other)
        m_hasBookmarks = (m_text.GetLineFlags(other) & kBookmarks) != 0;
    if (IsWindow())
        InvalidateRect(nullptr);
}

// The margin -----------------------------------------------------------------------------

void CMultiLineEditor::ShowMargin(bool shown)
{
    if (shown == m_marginShown)
        return;
    m_marginShown = shown;
    if (IsWindow())
        InvalidateRect(nullptr);
}

int CMultiLineEditor::GetDigitCount()
{
    // A negative value means not counted yet.
    if (m_digits < 0)
        m_digits = DigitsOf(m_text.GetLineCount());
    return m_digits;
}

void CMultiLineEditor::UpdateDigitCount()
{
    const int digits = DigitsOf(m_text.GetLineCount());
    if (digits == m_digits)
        return;
    m_digits = digits;
    InvalidateLines(0);
}

int CMultiLineEditor::GetMarginWidth()
{
    const int width = GetCharWidth();
    // With characters 8 wide and two digits this is 8 * 3 + 4 = 28; with the margin hidden, the
    // gap of 4 alone.
    return m_marginShown ? width * (GetDigitCount() + 1) + width / 2 : width / 2;
}

Gdiplus::ARGB CMultiLineEditor::GetColour(int index) const
{
    return index >= 0 && index < int(std::size(kPalette)) ? kPalette[index] : Opaque(255, 0, 0);
}

Gdiplus::ARGB CMultiLineEditor::GetLineBackground(int line)
{
    const uint32_t flags = line >= 0 ? m_text.GetLineFlags(line) : 0;
    const MarkerLook* look = LookOf(flags);
    if (!look)
        return GetColour(kColourBackground);
    if (look->mask == kBookmarks && (flags & kPlainBookmark))
        return kPlainBookmarkBackground;
    return look->background;
}

void CMultiLineEditor::DrawMargin(Gdiplus::Graphics& g, const Gdiplus::RectF& rect, int line)
{
    using namespace Gdiplus;
    const bool isLine = line >= 0 && line < m_text.GetLineCount();
    SolidBrush back{Color(isLine ? GetLineBackground(line) : GetColour(kColourBackground))};
    g.FillRectangle(&back, rect);
    if (!m_marginShown)
        return;
    const float charWidth = float(GetCharWidth());
    // The grey strip ends one character short, which leaves a gap in the line's background colour
    // before the text.
    RectF area(rect.X, rect.Y, rect.Width - charWidth, rect.Height);
    SolidBrush fill{Color(GetColour(kColourMargin))};
    g.FillRectangle(&fill, area);
    const Pen separator{Color(GetColour(kColourSeparator)), 1.0f};
    g.DrawLine(&separator, area.GetRight() - 0.5f, area.Y, area.GetRight() - 0.5f, area.GetBottom());
    area.X += charWidth / 4;
    area.Width -= charWidth / 2;
    // A negative line gets the strip and the separator but no number or mark.
    if (line < 0)
        return;
    const uint32_t flags = isLine ? m_text.GetLineFlags(line) : 0;
    const MarkerLook* look = LookOf(flags);
    if (!look) {
        char format[16], number[24];
        // Builds the format first: three digits give "%03d", so line index 6 shows as 007.
        std::snprintf(format, sizeof format, "%%0%dd", GetDigitCount());
        std::snprintf(number, sizeof number, format, line + 1);
        const std::u16string shown = cp1252::ToUtf16(number);
        SolidBrush ink{Color(GetColour(kColourLineNumber))};
        const GraphicsState saved = g.Save();
        g.IntersectClip(area);
        g.DrawString(shown.c_str(), INT(shown.size()), GetFont(), area, &m_numberFormat, &ink);
        g.Restore(saved);
        return;
    }
    std::u16string text;
    if (look->mask == kBookmarks) {
        // Bookmark 3 is bit 24; shifted down by 21 it is 8, whose three trailing zeros give the
        // digit 3. A plain bookmark shows an empty circle.
        if (!(flags & kPlainBookmark))
            text = std::u16string(1, char16_t(u'0' + std::countr_zero(flags >> 21)));
    } else {
        text = look->mask == kErrorMarks ? u"!" : u"?";
    }
    // Smoothing and text hint are changed for the circle only; Restore keeps them from affecting
    // later drawing.
    const GraphicsState saved = g.Save();
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    const float d = area.Height * 0.9f;
    const RectF box(area.GetRight() - d, area.Y, d, d);
    SolidBrush circle{Color(GetColour(look->circle))};
    g.FillEllipse(&circle, box);
    if (!text.empty()) {
        const Font bold(u"Arial", d * 0.8f, FontStyleBold, UnitPixel);
        SolidBrush ink{Color(GetColour(look->text))};
        const RectF moved(box.X + d * 0.04f, box.Y + d * 0.12f, d, d);
        g.DrawString(text.c_str(), INT(text.size()), &bold, moved, &m_markFormat, &ink);
    }
    g.Restore(saved);
}

// Lines ----------------------------------------------------------------------------------

void CMultiLineEditor::DrawLineText(Gdiplus::Graphics& g, const Gdiplus::RectF& row, int line)
{
    // A line with a list has only the characters inside its runs drawn here, so the runs must
    // cover whatever should be visible.
    if (line < 0 || size_t(line) >= m_lineRuns.size()) {
        CTextView::DrawLineText(g, row, line);
        return;
    }
    for (const ColourSpan& run : m_lineRuns[size_t(line)])
        DrawTextPart(g, row, line, run.First, run.Last, FromColourRef(run.Colour));
}

// Edits and input ------------------------------------------------------------------------

void CMultiLineEditor::RepaintAfterEdit()
{
    InvalidateLines(GetTopLine());
}

void CMultiLineEditor::OnEditOperation(int kind, std::string_view)
{
    UpdateDigitCount();
    TellOwnerOfChange();
    if (kind == kEditDelete)
        RepaintAfterEdit();
}

void CMultiLineEditor::Paste()
{
    CTextView::Paste();
    TellOwnerOfChange();
    RepaintAfterEdit();
}

void CMultiLineEditor::Cut()
{
    CTextView::Cut();
    TellOwnerOfChange();
    RepaintAfterEdit();
}

void CMultiLineEditor::Undo()
{
    CTextView::Undo();
    // An undo can add or remove lines, so the margin is brought up to date before the repaint.
    UpdateDigitCount();
    TellOwnerOfChange();
    RepaintAfterEdit();
}

void CMultiLineEditor::Redo()
{
    CTextView::Redo();
    UpdateDigitCount();
    TellOwnerOfChange();
    RepaintAfterEdit();
}

void CMultiLineEditor::OnRightButton(LPARAM point)
{
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    // Half a character is added to leave out the gap beside the strip: with a width of 28 and
    // characters of 8, clicks up to x = 23 count. With the margin hidden, no x from 0 up
    // qualifies.
    if (at.x + GetCharWidth() / 2 < GetMarginWidth()) {
        ToggleBookmark(GetTopLine() + at.y / GetLineHeight(), -1);
        return;
    }
    // A right click inside the selection keeps it; elsewhere, including exactly at its end, the
    // caret moves there.
    const Position under = ClientToText(at);
    if (!(IsSelection() && under >= GetSelectionStart() && under < GetSelectionEnd()))
        SetCursorPos(under);
}

LRESULT CMultiLineEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: { // a quick second press toggles back
        const LRESULT result = CTextView::WindowProc(message, wParam, lParam);
        OnRightButton(lParam);
        return result;
    }
    case WM_CREATE: {
        const LRESULT result = CTextView::WindowProc(message, wParam, lParam);
        // A result of -1 means that creation failed, so the window is not set up further.
        if (result != -1 && m_owner) {
            // The owner's font height, and the margin only where the window has room for it.
            const float size = m_owner->GetFontHeight();
            SelectFont("Courier New", int(size + 0.5f));
            const RECT client = GetClientRect();
            // The same proportions as in RenderToGraphics, where the font height is twice the
            // zoom: at size 12 the client must be wider than 240 and higher than 12.
            ShowMargin(int(size * 20) < client.Width() && int(size) < client.Height());
            m_renderFontHeight = -1;
        }
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = CTextView::WindowProc(message, wParam, lParam);
        // Kept as the state before editing, which WM_KILLFOCUS hands to the owner together with
        // the state at that moment.
        SaveState(m_focusSnapshot);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CTextView::WindowProc(message, wParam, lParam);
        // While a dialog is open, losing the focus does not count as the end of editing.
        if (!IsDialogOpen() && m_owner) {
            CMultiLineStateData now;
            SaveState(now);
            m_owner->OnEditFinished(&m_focusSnapshot, &now);
        }
        return result;
    }
    default:
        return CTextView::WindowProc(message, wParam, lParam);
    }
}
