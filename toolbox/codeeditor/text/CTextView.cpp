/*
 * Shows a CTextBuffer in a window and turns keys, mouse and dialogs into caret moves, selections,
 * edits and scrolling. The selection is what lies between m_anchor and m_caret; MoveCaret is the
 * common way to move them, and it clamps, scrolls and invalidates. Edits run inside an undo group
 * of the buffer, with the caret set and the rows invalidated before the group closes and the
 * listener runs. Font and cell size are worked out on demand by CalcMetrics, and painting composes
 * one row at a time in a bitmap. Whatever waits on a dialog or the clipboard holds a copy of
 * m_alive, since the view may be destroyed meanwhile.
 */
#include "toolbox/codeeditor/text/CTextView.h"

#include "platform/mfc/Cp1252.h"
#include "platform/win/KeyState.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ClipboardKeys.h"
#include "platform/window/CursorTable.h"
#include "platform/window/PaintScope.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kWheelLines = 3;   // lines one notch of the wheel scrolls
constexpr int kWheelDelta = 120; // one notch
constexpr int kVkF3 = 0x72;

// GetKeyState sets the high bit of a SHORT for a key that is down, which makes the value negative.
bool Held(int vk) { return GetKeyState(vk) < 0; }

// Letters, digits and the underscore make words; Windows-1252's accented letters count.
bool IsWordCharacter(char c)
{
    // Where char is signed, an accented letter is negative and would fail the range tests without
    // this cast.
    const auto u = static_cast<unsigned char>(c);
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters.
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}
// Windows-1252 letters compared without their case.
unsigned char Fold(unsigned char c)
{
    // Capitals lie 0x20 below their small letters in both ranges: 0xC9 becomes 0xE9. The
    // multiplication sign 0xD7 has no small form and stays as it is.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    // These three capitals lie outside the Latin-1 range and have their small letters 0x10 further
    // on: 0x8A becomes 0x9A.
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<unsigned char>(c + 0x10);
    return c == 0x9F ? 0xFF : c;
}
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
// The class of a character for words: space, word, other.
int ClassOf(char c) { return IsSpace(c) ? 0 : IsWordCharacter(c) ? 1 : 2; }

} // namespace

CTextView::CTextView() = default;

// m_alive goes false first, so that a Paste or a dialog still waiting further up the stack sees
// through its own copy that the view is gone.
CTextView::~CTextView()
{
    *m_alive = false;
    // The listener holds `this`, so it must leave the buffer before the view does. The buffer must
    // therefore still exist here, or have been detached earlier.
    AttachBuffer(nullptr);
    DestroyWindow();
}

// Pass null to detach. The buffer keeps a single listener, so attaching it here replaces one set
// elsewhere, and detaching clears whichever is set.
void CTextView::AttachBuffer(CTextBuffer* buffer)
{
    if (m_buffer)
        m_buffer->SetEditListener(nullptr);
    m_buffer = buffer;
    // Caret, anchor and scroll offsets are places in the old text and mean nothing in the new one.
    m_caret = m_anchor = {};
    m_topLine = m_offsetChar = m_idealColumn = 0;
    if (m_buffer)
        m_buffer->SetEditListener([this](int kind, std::string_view inserted) { OnEditOperation(kind, inserted); });
    if (IsWindow())
        InvalidateRect(nullptr);
}

BOOL CTextView::CreateView(DWORD style, const RECT& rect, CWnd* parent, UINT controlId)
{
    m_controlId = controlId;
    m_dragging = false;
    // Without CS_DBLCLKS the window gets no WM_LBUTTONDBLCLK, and a double click would not select
    // a word.
    if (!Create(style, rect, parent, CS_DBLCLKS))
        return FALSE;
    SetCursor(kCursorIBeam);
    return TRUE;
}

void CTextView::SelectFont(const std::string& face, int height)
{
    m_face = face;
    // A height of zero or less becomes 1, as the line height is later a divisor and the step of
    // the paint loop.
    m_fontHeight = std::max(1, height);
    // Dropping the font and setting the metrics to -1 makes the next CalcMetrics build both again;
    // either one left alone would keep its old value.
    m_font.reset();
    m_lineHeight = m_charWidth = -1;
    if (IsWindow()) {
        // The new cell size changes how many lines and characters fit, so the caret may have
        // fallen out of view.
        EnsureVisible(m_caret);
        InvalidateRect(nullptr);
    }
}

// Builds the font and the cell size when they are missing and otherwise returns at once, so
// callers may ask for metrics as often as they like.
void CTextView::CalcMetrics()
{
    using namespace Gdiplus;
    if (!m_font) {
        // The height names the font's cell (ascent and descent), as the system's fonts take it.
        const FontFamily family(CString(m_face.c_str()));
        const float em = family.IsAvailable() ? family.GetEmHeight(FontStyleRegular) : 0;
        const float cell = family.IsAvailable() ? float(family.GetCellAscent(FontStyleRegular) +
                                                        family.GetCellDescent(FontStyleRegular))
                                                : 0;
        // GDI+ takes the em size, not the cell height, so the height is scaled by em over cell:
        // height 20 with em 2048 and cell 2560 gives 16 pixels. Without usable family figures the
        // height itself serves as the em size.
        const float emSize = em > 0 && cell > 0 ? float(m_fontHeight) * em / cell : float(m_fontHeight);
        m_font = family.IsAvailable() ? std::make_unique<Font>(&family, emSize, FontStyleRegular, UnitPixel)
                                      : std::make_unique<Font>(u"Courier New", emSize, FontStyleRegular, UnitPixel);
    }
    if (m_lineHeight > 0 && m_charWidth > 0)
        return;
    // The advance of one cell is what ten cells add over one; what one "X" measures beyond
    // it is the space DrawString leaves on either side.
    Bitmap scratch(1, 1, PixelFormat32bppARGB);
    // Measuring needs a Graphics but draws nothing, so a bitmap of one pixel is enough.
    Graphics g(&scratch);
    RectF one, ten;
    // Wide enough that eleven characters are not wrapped, which would spoil the measured width.
    const RectF room(0, 0, 32767.0f, 32767.0f);
    g.MeasureString(u"X", 1, m_font.get(), room, &m_format, &one);
    g.MeasureString(u"XXXXXXXXXXX", 11, m_font.get(), room, &m_format, &ten);
    // Both widths hold the same side space, so the difference is ten pure advances. With widths 12
    // and 92 the advance is (92 - 12) / 10 = 8, and m_glyphLead below becomes (12 - 8) / 2 = 2.
    const float advance = (ten.Width - one.Width) / 10.0f;
    // Cells are whole pixels so that column times width is exact for text, selection and caret
    // alike; at least 1, because mouse and screen sums divide by it.
    m_charWidth = std::max(1, int(std::lround(advance)));
    m_lineHeight = std::max(1, m_fontHeight);
    m_glyphLead = std::max(0.0f, (one.Width - advance) / 2.0f);
}

int CTextView::GetLineHeight()
{
    CalcMetrics();
    return m_lineHeight;
}

int CTextView::GetCharWidth()
{
    CalcMetrics();
    return m_charWidth;
}

void CTextView::SetTabSize(int size)
{
    // CalculateColumn and PositionAtColumn divide by the tab size, so it must not reach zero.
    m_tabSize = std::clamp(size, 1, 64);
    if (IsWindow())
        InvalidateRect(nullptr);
}

// Caret and selection ------------------------------------------------------------------

void CTextView::SetCursorPos(Position at)
{
    MoveCaret(at, false);
}

void CTextView::SetSelection(Position anchor, Position caret)
{
    if (!m_buffer)
        return;
    // The anchor is set first and MoveCaret is told to extend, or it would pull the anchor to the
    // caret. The caret may lie before the anchor.
    m_anchor = m_buffer->Clamp(anchor);
    MoveCaret(caret, true);
}

std::string CTextView::GetSelectedText() const
{
    return m_buffer && IsSelection() ? m_buffer->GetText(GetSelectionStart(), GetSelectionEnd()) : std::string();
}

void CTextView::SelectAll()
{
    if (!m_buffer)
        return;
    const int last = m_buffer->GetLineCount() - 1;
    // The caret ends up at the end of the text, so the view scrolls there.
    SetSelection({0, 0}, {last, m_buffer->GetLineLength(last)});
}

// With `extend` the anchor stays and the selection grows or shrinks; without it the selection
// collapses at the caret. `keepColumn` is for vertical moves: a caret at column 20 that passes a
// line of 5 characters returns to column 20 on the next long line, because m_idealColumn was left
// alone.
void CTextView::MoveCaret(Position to, bool extend, bool keepColumn)
{
    if (!m_buffer)
        return;
    // The rows the caret and the selection leave and those they reach; scrolling repaints
    // the rest.
    const int wasFirst = GetSelectionStart().line, wasLast = GetSelectionEnd().line;
    // Clamping here lets callers pass positions that an edit or a listener has put outside the
    // text.
    m_caret = m_buffer->Clamp(to);
    if (!extend)
        m_anchor = m_caret;
    if (!keepColumn)
        m_idealColumn = CalculateColumn(m_caret);
    EnsureVisible(m_caret);
    InvalidateLineRange(wasFirst, wasLast);
    InvalidateLineRange(GetSelectionStart().line, GetSelectionEnd().line);
}

// Turns a character index into a screen column by running through the line from its start, as a
// tab's width depends on where it begins. With tab size 4, character 2 of "a<tab>b" is at column
// 4: 'a' leads to 1, and the tab to (1 / 4 + 1) * 4. An index past the end counts as the end.
int CTextView::CalculateColumn(Position at) const
{
    if (!m_buffer)
        return 0;
    const std::string_view line = m_buffer->GetLine(at.line);
    const size_t end = std::min(line.size(), size_t(std::max(0, at.character)));
    int column = 0;
    for (size_t i = 0; i < end; ++i)
        column = line[i] == '\t' ? (column / m_tabSize + 1) * m_tabSize : column + 1;
    return column;
}

// The reverse of CalculateColumn. A column beyond the line gives the line's end, which is how
// vertical moves land on shorter lines.
CTextView::Position CTextView::PositionAtColumn(int line, int column) const
{
    if (!m_buffer)
        return {};
    line = std::clamp(line, 0, m_buffer->GetLineCount() - 1);
    const std::string_view text = m_buffer->GetLine(line);
    int at = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cell covers columns `at` to next - 1. A tab from column 0 to 4 answers the place
        // before it for columns 0 to 2 and the place after it for 3; a plain cell is one column
        // wide and answers the place before it.
        const int next = text[i] == '\t' ? (at / m_tabSize + 1) * m_tabSize : at + 1;
        // The nearer boundary of the cell the column falls in.
        if (column < next)
            return {line, int(i) + (column - at > (next - at) / 2 ? 1 : 0)};
        at = next;
    }
    return {line, int(text.size())};
}

// Expects an attached buffer and a position inside the text, as do WordEnd, WordLeft and
// WordRight; none of them checks.
CTextView::Position CTextView::WordStart(Position at) const
{
    const std::string_view line = m_buffer->GetLine(at.line);
    if (line.empty())
        return at;
    // At the line's end there is no character under the position, so the last one decides which
    // word is meant.
    const size_t under = std::min(size_t(at.character), line.size() - 1);
    size_t start = under;
    while (start > 0 && ClassOf(line[start - 1]) == ClassOf(line[under]))
        --start;
    return {at.line, int(start)};
}

CTextView::Position CTextView::WordEnd(Position at) const
{
    const std::string_view line = m_buffer->GetLine(at.line);
    if (line.empty())
        return at;
    const size_t under = std::min(size_t(at.character), line.size() - 1);
    size_t end = under + 1;
    // A mark other than a letter or a space is a word of one character.
    if (ClassOf(line[under]) != 2)
        while (end < line.size() && ClassOf(line[end]) == ClassOf(line[under]))
            ++end;
    return {at.line, int(end)};
}

// Skips spaces to the left and then one run of a single class: in "foo  bar" from character 5 it
// passes both spaces and stops at 0. From a line's start it goes only to the end of the line
// above.
CTextView::Position CTextView::WordLeft(Position at) const
{
    if (at.character == 0)
        return at.line > 0 ? Position{at.line - 1, m_buffer->GetLineLength(at.line - 1)} : at;
    const std::string_view line = m_buffer->GetLine(at.line);
    size_t i = size_t(at.character);
    while (i > 0 && IsSpace(line[i - 1]))
        --i;
    if (i > 0) {
        const int cls = ClassOf(line[i - 1]);
        while (i > 0 && ClassOf(line[i - 1]) == cls)
            --i;
    }
    return {at.line, int(i)};
}

// Skips the run under the caret and then the spaces after it, so it stops at the start of the next
// word: in "foo  bar" from 0 to 5. At a line's end it steps to the start of the next line.
CTextView::Position CTextView::WordRight(Position at) const
{
    const std::string_view line = m_buffer->GetLine(at.line);
    if (size_t(at.character) >= line.size())
        return at.line + 1 < m_buffer->GetLineCount() ? Position{at.line + 1, 0} : at;
    size_t i = size_t(at.character);
    const int cls = ClassOf(line[i]);
    while (i < line.size() && ClassOf(line[i]) == cls)
        ++i;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    return {at.line, int(i)};
}

// Scrolling ------------------------------------------------------------------------------

int CTextView::GetScreenLines()
{
    // Counts rows that fit whole, and answers at least 1 so that scrolling sums still work in a
    // view lower than one line.
    return std::max(1, int(ClientArea().Height()) / GetLineHeight());
}

int CTextView::GetScreenChars()
{
    // The margin does not scroll and holds no text, so it is taken off first; a view narrower than
    // its margin still answers 1.
    return std::max(1, (int(ClientArea().Width()) - GetMarginWidth()) / GetCharWidth());
}

void CTextView::ScrollToLine(int line)
{
    const int last = m_buffer ? m_buffer->GetLineCount() - 1 : 0;
    // The limit here is the last line itself, so a direct call can leave empty rows below the
    // text; ScrollBy sets the tighter limit for downward scrolling.
    const int top = std::clamp(line, 0, std::max(0, last));
    if (top == m_topLine)
        return;
    m_topLine = top;
    if (IsWindow())
        InvalidateRect(nullptr);
}

void CTextView::ScrollBy(int lines)
{
    if (!m_buffer)
        return;
    // Scrolling stops once the last line is at the bottom, unless the view was already
    // further down.
    const int lastTop = std::max(0, m_buffer->GetLineCount() - GetScreenLines());
    const int target = m_topLine + lines;
    // With 100 lines and 30 rows lastTop is 70: scrolling 3 down from 69 stops at 70, and from 80
    // it stays at 80 instead of jumping back. Upwards ScrollToLine stops at 0.
    ScrollToLine(lines > 0 ? std::min(target, std::max(lastTop, m_topLine)) : target);
}

void CTextView::EnsureVisible(Position at)
{
    if (!m_buffer || !IsWindow())
        return;
    const int lines = GetScreenLines();
    int top = m_topLine;
    if (at.line < top)
        top = at.line;
    else if (at.line >= top + lines)
        top = at.line - lines + 1;
    ScrollToLine(top);
    const int column = CalculateColumn(at), chars = GetScreenChars();
    int offset = m_offsetChar;
    if (column < offset)
        offset = column;
    else if (column >= offset + chars)
        offset = column - chars + 1;
    if (offset != m_offsetChar) {
        m_offsetChar = std::max(0, offset);
        InvalidateRect(nullptr);
    }
}

CTextView::Position CTextView::ClientToText(POINT client)
{
    if (!m_buffer)
        return {};
    // Floor, because a captured drag reports points above the view: y = -5 at height 16 must be
    // row -1, while integer division would give 0. The line above the top is then chosen, and
    // MoveCaret scrolls to it.
    const int row = int(std::floor(double(client.y) / GetLineHeight()));
    const int line = std::clamp(m_topLine + row, 0, m_buffer->GetLineCount() - 1);
    // The column whose cell's left half holds the point, or the next one past its middle.
    const double x = double(client.x - GetMarginWidth()) / GetCharWidth() + m_offsetChar;
    // Adding a half rounds to the nearer cell edge: at width 8, 11 pixels into the text gives
    // column 1 and 13 pixels gives column 2. Points in the margin may come out negative and count
    // as column 0.
    const int column = std::max(0, int(std::floor(x + 0.5)));
    Position at = PositionAtColumn(line, column);
    // PositionAtColumn takes the nearer side of a tab; a plain cell is decided here.
    if (CalculateColumn(at) > column && at.character > 0 &&
        m_buffer->GetLine(line)[size_t(at.character - 1)] != '\t')
        --at.character;
    return at;
}

// The point may lie outside the client area when the position is scrolled out of view; DrawCaret
// tests for the left side.
POINT CTextView::TextToClient(Position at)
{
    const LONG x = GetMarginWidth() + (CalculateColumn(at) - m_offsetChar) * GetCharWidth();
    const LONG y = (at.line - m_topLine) * GetLineHeight();
    return {x, y};
}

// Editing ----------------------------------------------------------------------------------

void CTextView::ReplaceSelection(std::string_view text, int kind)
{
    if (!m_buffer)
        return;
    // Must be taken before the edit, as InvalidateEdit compares it with the count afterwards.
    const int linesBefore = m_buffer->GetLineCount();
    const Position start = GetSelectionStart(), end = GetSelectionEnd();
    m_buffer->BeginUndoGroup(kind);
    Position at = start;
    if (IsSelection())
        m_buffer->DeleteText(start, end);
    if (!text.empty())
        at = m_buffer->InsertText(at, text);
    // Set before the group closes, because closing it calls the listener, which must not meet a
    // caret pointing into deleted text.
    m_caret = m_anchor = at;
    InvalidateEdit(start.line, std::max(end.line, at.line), linesBefore);
    m_buffer->FlushUndoGroup();
    // Runs after the listener, and so clamps to whatever text is there now, renews the ideal
    // column and scrolls to the caret.
    MoveCaret(at, false);
}

void CTextView::InvalidateEdit(int first, int last, int linesBefore)
{
    // A changed line count moves the rows below, so everything from the first changed line down is
    // repainted; otherwise the edited rows suffice.
    if (m_buffer->GetLineCount() != linesBefore)
        InvalidateLines(first);
    else
        InvalidateLineRange(first, last);
}

// Deletes the selection if there is one and ignores `to`; else deletes what lies between the caret
// and `to`, on either side. Backspace passes the place before the caret and Delete the one after
// it.
void CTextView::DeleteRange(Position to, int kind)
{
    if (!m_buffer)
        return;
    const Position start = IsSelection() ? GetSelectionStart() : std::min(m_caret, m_buffer->Clamp(to));
    const Position end = IsSelection() ? GetSelectionEnd() : std::max(m_caret, m_buffer->Clamp(to));
    // Backspace at the start of the text and Delete at its end arrive here with `to` equal to the
    // caret, and no undo group is opened.
    if (start == end)
        return;
    const int linesBefore = m_buffer->GetLineCount();
    m_buffer->BeginUndoGroup(kind);
    m_buffer->DeleteText(start, end);
    m_caret = m_anchor = start;
    InvalidateEdit(start.line, end.line, linesBefore);
    m_buffer->FlushUndoGroup();
    MoveCaret(start, false);
}

void CTextView::Copy()
{
    // Without a selection the clipboard keeps what it holds.
    if (IsSelection())
        Clipboard::SetText(GetSelectedText());
}

void CTextView::Cut()
{
    if (!m_buffer || !IsSelection())
        return;
    // The copy must come first, while the selected text still exists. The caret passed to
    // DeleteRange plays no part, as the selection takes precedence.
    Copy();
    DeleteRange(m_caret, kEditCut);
}

void CTextView::Paste()
{
    if (!m_buffer || !Clipboard::Open())
        return;
    // This copy of the pointer outlives the view, so the flag can still be read after the view's
    // destructor has run.
    const std::shared_ptr<bool> alive = m_alive;
    // A read from another program serves our windows while it waits.
    const std::optional<std::string> text = Clipboard::Get(CF_TEXT);
    Clipboard::Close();
    // *alive is tested first, since the tests after it read members. The buffer is tested again
    // because it may have been detached during the wait.
    if (!*alive || !IsWindow() || !text || !m_buffer)
        return;
    // Clipboard text ends at its first NUL, as the system's text format does.
    const std::string_view pasted(text->c_str());
    // Empty clipboard text over a selection deletes the selection; without one there is nothing to
    // do, and no group is opened.
    if (!pasted.empty() || IsSelection())
        ReplaceSelection(pasted, kEditPaste);
}

void CTextView::Undo()
{
    Position at;
    if (!m_buffer || !m_buffer->Undo(&at))
        return;
    // The history names no range: every row may have changed.
    InvalidateLines(m_topLine);
    MoveCaret(at, false);
}

void CTextView::Redo()
{
    Position at;
    if (!m_buffer || !m_buffer->Redo(&at))
        return;
    InvalidateLines(m_topLine);
    MoveCaret(at, false);
}

// Find, replace, go to line ------------------------------------------------------------

bool CTextView::MatchesAt(Position at, const CString& text, bool matchCase, bool wholeWord) const
{
    // The comparison stays within one line, and lines are kept without their line ends, so a
    // wanted text that contains a line break matches nowhere.
    const std::string_view line = m_buffer->GetLine(at.line);
    const std::string_view wanted(text.GetString(), size_t(text.GetLength()));
    const size_t start = size_t(at.character);
    if (wanted.empty() || start + wanted.size() > line.size())
        return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const auto a = static_cast<unsigned char>(line[start + i]), b = static_cast<unsigned char>(wanted[i]);
        if (matchCase ? a != b : Fold(a) != Fold(b))
            return false;
    }
    // Only the neighbours of the match are tested: in "cat, concat" the match at 0 is a whole
    // word, while the one at 8 follows an 'n' and is not.
    const size_t end = start + wanted.size();
    return !wholeWord ||
           ((start == 0 || !IsWordCharacter(line[start - 1])) && (end == line.size() || !IsWordCharacter(line[end])));
}

std::optional<CTextView::Position> CTextView::NextMatch(Position from, const FindRequest& what) const
{
    const int lines = m_buffer->GetLineCount(), length = what.text.GetLength();
    if (length == 0)
        return std::nullopt;
    // Line by line from `from`, round the end and back to the line it started on, whose
    // other part comes last.
    for (int k = 0; k <= lines; ++k) {
        const int line = what.backwards ? ((from.line - k) % lines + lines) % lines : (from.line + k) % lines;
        const int last = m_buffer->GetLineLength(line) - length;
        int lo = 0, hi = last;
        // Going backwards a match must end at or before `from`. With length 3 and from.character
        // 10 this first pass tries starts 7 down to 0.
        if (k == 0)
            (what.backwards ? hi : lo) = what.backwards ? from.character - length : from.character;
        // The start line's second visit takes the starts the first one left out: 0 to 9 going
        // forward from character 10, or from the last start down to 8 going backwards with length
        // 3.
        if (k == lines)
            (what.backwards ? lo : hi) = what.backwards ? from.character - length + 1 : from.character - 1;
        // The bounds taken from `from` can fall outside the line, for example -1 going backwards
        // from character 1 with length 3, hence the range test before MatchesAt. A line shorter
        // than the text has a negative `last` and yields nothing.
        for (int i = what.backwards ? hi : lo; what.backwards ? i >= lo : i <= hi; i += what.backwards ? -1 : 1)
            if (i >= 0 && i <= last && MatchesAt({line, i}, what.text, what.matchCase, what.wholeWord))
                return Position{line, i};
    }
    return std::nullopt;
}

bool CTextView::FindText(const FindRequest& what)
{
    if (!m_buffer)
        return false;
    // Kept even when nothing is found, so that repeating and the dialogs offer this search again.
    m_lastFind = what;
    // Starting beyond the selection in the direction of the search makes a repeated search leave
    // the current match. As the search wraps, a sole match is found again and answers true.
    const std::optional<Position> found =
        NextMatch(what.backwards ? GetSelectionStart() : GetSelectionEnd(), what);
    if (!found)
        return false;
    SetSelection(*found, {found->line, found->character + what.text.GetLength()});
    return true;
}

// Replaces only if the selection is itself a match, and then selects the next one; a first call
// therefore usually just finds, and the next one replaces. The answer tells whether a further
// match was found, not whether anything was replaced.
bool CTextView::ReplaceNext(const ReplaceRequest& what)
{
    if (!m_buffer)
        return false;
    const Position start = GetSelectionStart(), end = GetSelectionEnd();
    if (start.line == end.line && end.character - start.character == what.text.GetLength() &&
        MatchesAt(start, what.text, what.matchCase, what.wholeWord))
        ReplaceSelection(std::string_view(what.replaceWith.GetString(), size_t(what.replaceWith.GetLength())),
                         kEditReplace);
    // ReplaceSelection left the caret behind the new text, so the search does not start inside it.
    // FindText also makes this text the last search, going forward.
    return FindText({what.text, what.matchCase, what.wholeWord, false});
}

int CTextView::ReplaceAll(const ReplaceRequest& what)
{
    if (!m_buffer || what.text.IsEmpty())
        return 0;
    // An empty text has already returned above, so it does not overwrite the last search.
    m_lastFind = FindRequest{what.text, what.matchCase, what.wholeWord, false};
    const std::string_view with(what.replaceWith.GetString(), size_t(what.replaceWith.GetLength()));
    int count = 0;
    // With no match the caret stays where it is, though the selection collapses.
    Position after = m_caret;
    // One group around the loop makes all replacements a single undo step, and the listener is
    // called once at the end instead of in the middle of the search.
    m_buffer->BeginUndoGroup(kEditReplace);
    for (int line = 0; line < m_buffer->GetLineCount(); ++line) {
        // After each replacement the search goes on behind it, so a replacement that holds
        // the text is not found again.
        for (int i = 0; i + what.text.GetLength() <= m_buffer->GetLineLength(line);) {
            if (!MatchesAt({line, i}, what.text, what.matchCase, what.wholeWord)) {
                ++i;
                continue;
            }
            m_buffer->DeleteText({line, i}, {line, i + what.text.GetLength()});
            after = m_buffer->InsertText({line, i}, with);
            // Replacing "a" by "aa" in "aba": the match at 0 gives "aaba" and i = 2, the next one
            // at 3 gives "aabaa" and i = 5, the line's end, with a count of 2.
            i = after.character;
            ++count;
        }
    }
    m_caret = m_anchor = m_buffer->Clamp(after);
    if (count > 0)
        InvalidateLines(m_topLine);
    m_buffer->FlushUndoGroup();
    MoveCaret(m_caret, false);
    return count;
}

CString CTextView::OfferedText() const
{
    const Position start = GetSelectionStart(), end = GetSelectionEnd();
    // A selection over several lines is not offered, because a search matches within one line; the
    // last searched text is offered instead.
    if (m_buffer && IsSelection() && start.line == end.line)
        return CString(GetSelectedText().c_str());
    return m_lastFind ? m_lastFind->text : CString();
}

namespace {

// Marks the view's dialog open for as long as it runs; the view may go meanwhile.
template <class Answer>
Answer AskWith(bool& open, const std::shared_ptr<bool>& alive, const std::function<Answer()>& ask)
{
    // `open` refers to a member of the view, so once `ask` returns it may be written only if the
    // view still lives. The answer is held here and is valid either way.
    open = true;
    Answer answer = ask();
    if (*alive)
        open = false;
    return answer;
}

} // namespace

void CTextView::OnEditFind()
{
    // The options of the last search are offered again; only the text is replaced.
    FindRequest offer = m_lastFind.value_or(FindRequest{});
    offer.text = OfferedText();
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<FindRequest> answer = AskWith<std::optional<FindRequest>>(
        m_dialogOpen, alive, [&] { return GetDialogHandler().AskFind(offer); });
    // *alive has to come first, as IsWindow and FindText use the view.
    if (*alive && IsWindow() && answer)
        FindText(*answer);
}

void CTextView::OnEditReplace()
{
    ReplaceRequest offer;
    offer.text = OfferedText();
    // Direction is not taken over, as a replacement searches forward.
    if (m_lastFind) {
        offer.matchCase = m_lastFind->matchCase;
        offer.wholeWord = m_lastFind->wholeWord;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<ReplaceRequest> answer = AskWith<std::optional<ReplaceRequest>>(
        m_dialogOpen, alive, [&] { return GetDialogHandler().AskReplace(offer); });
    if (!*alive || !IsWindow() || !answer)
        return;
    if (answer->all)
        ReplaceAll(*answer);
    else
        ReplaceNext(*answer);
}

void CTextView::OnEditGoToLine()
{
    if (!m_buffer)
        return;
    // Users count lines from 1 and the buffer from 0, hence the + 1 here and the - 1 on the
    // answer.
    const GoToLineRequest offer{m_caret.line + 1, m_buffer->GetLineCount()};
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<int> answer = AskWith<std::optional<int>>(
        m_dialogOpen, alive, [&] { return GetDialogHandler().AskGoToLine(offer); });
    // Clamped against the present line count, which may have changed while the dialog was open: an
    // answer of 500 in a text of 120 lines goes to line index 119.
    if (*alive && IsWindow() && answer && m_buffer)
        SetCursorPos({std::clamp(*answer, 1, m_buffer->GetLineCount()) - 1, 0});
}

void CTextView::OnEditRepeat(bool backwards)
{
    if (!m_lastFind) {
        OnEditFind();
        return;
    }
    // The dialog's direction stays what the dialog offers next.
    const bool dialogDirection = m_lastFind->backwards;
    // A copy, because FindText stores its request in m_lastFind; the line after the search puts
    // the direction back.
    FindRequest again = *m_lastFind;
    again.backwards = backwards;
    FindText(again);
    m_lastFind->backwards = dialogDirection;
}

// Input ----------------------------------------------------------------------------------

LRESULT CTextView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_KEYDOWN: {
        const int vk = int(wParam);
        const bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL);
        // Editing keys may run a dialog or a paste during which the view is destroyed. They answer
        // true, so no member is touched afterwards; moving keys are tried only for what was not
        // taken.
        if (!OnEditingKey(vk, shift, ctrl))
            OnMovingKey(vk, shift, ctrl);
        return 0;
    }
    case WM_CHAR:
        OnChar(wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(nullptr); // the caret shows only with the focus
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        // Capture is released only if this view holds it, so that another window's capture is left
        // alone.
        if (m_dragging && GetCapture() == this)
            ReleaseCapture();
        m_dragging = false;
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// True means the key was taken, even if it changed nothing, as with Backspace at the start of the
// text.
bool CTextView::OnEditingKey(int vk, bool shift, bool ctrl)
{
    if (!m_buffer)
        return false;
    // Asked first, so that a combination it claims does not reach the plain Delete and letter
    // branches below.
    const ClipboardKey clipboard = ClipboardKeyOf(vk, shift, ctrl);
    if (clipboard == ClipboardKey::Copy)
        Copy();
    else if (clipboard == ClipboardKey::Cut)
        Cut();
    else if (clipboard == ClipboardKey::Paste)
        Paste();
    else if (ctrl && vk == 'A')
        SelectAll();
    else if (ctrl && vk == 'Z')
        shift ? Redo() : Undo();
    else if (ctrl && vk == 'Y')
        Redo();
    else if (ctrl && vk == 'F')
        OnEditFind();
    else if (ctrl && vk == 'H')
        OnEditReplace();
    else if (ctrl && vk == 'G')
        OnEditGoToLine();
    else if (vk == kVkF3)
        OnEditRepeat(shift);
    else if (vk == VK_BACK && !ctrl) {
        const Position before = m_caret.character > 0 ? Position{m_caret.line, m_caret.character - 1}
                                : m_caret.line > 0 ? Position{m_caret.line - 1, m_buffer->GetLineLength(m_caret.line - 1)}
                                                   : m_caret;
        DeleteRange(before, kEditBackspace);
    } else if (vk == VK_DELETE && !ctrl) {
        // At a line's end the place after the caret is the start of the next line, so Delete pulls
        // that line up.
        const Position after = m_caret.character < m_buffer->GetLineLength(m_caret.line) ? Position{m_caret.line, m_caret.character + 1}
                               : m_caret.line + 1 < m_buffer->GetLineCount()              ? Position{m_caret.line + 1, 0}
                                                                                          : m_caret;
        DeleteRange(after, kEditDelete);
    } else if (vk == VK_RETURN && !ctrl) {
        ReplaceSelection("\r\n", kEditTyping);
    } else if (vk == VK_TAB && !ctrl) {
        ReplaceSelection("\t", kEditTyping);
    } else {
        return false;
    }
    return true;
}

bool CTextView::OnMovingKey(int vk, bool shift, bool ctrl)
{
    if (!m_buffer)
        return false;
    const int lines = m_buffer->GetLineCount();
    // A copy of the caret before the move; the targets below are all reckoned from it.
    const Position c = m_caret;
    switch (vk) {
    case VK_LEFT:
        // Without Shift a selection only collapses to its left side, with no further step; Right
        // does the same to the other side.
        if (!shift && IsSelection())
            MoveCaret(GetSelectionStart(), false);
        else
            MoveCaret(ctrl ? WordLeft(c)
                      : c.character > 0 ? Position{c.line, c.character - 1}
                      : c.line > 0      ? Position{c.line - 1, m_buffer->GetLineLength(c.line - 1)}
                                        : c,
                      shift);
        return true;
    case VK_RIGHT:
        if (!shift && IsSelection())
            MoveCaret(GetSelectionEnd(), false);
        else
            MoveCaret(ctrl ? WordRight(c)
                      : c.character < m_buffer->GetLineLength(c.line) ? Position{c.line, c.character + 1}
                      : c.line + 1 < lines                            ? Position{c.line + 1, 0}
                                                                      : c,
                      shift);
        return true;
    case VK_HOME: {
        // Home goes to the first character after the indent, then to the line's start.
        const std::string_view line = m_buffer->GetLine(c.line);
        int indent = 0;
        while (indent < int(line.size()) && IsSpace(line[size_t(indent)]))
            ++indent;
        // With four spaces of indent, Home from character 6 goes to 4, then to 0, then to 4 again.
        MoveCaret(ctrl ? Position{0, 0} : Position{c.line, c.character == indent ? 0 : indent}, shift);
        return true;
    }
    case VK_END:
        MoveCaret(ctrl ? Position{lines - 1, m_buffer->GetLineLength(lines - 1)}
                       : Position{c.line, m_buffer->GetLineLength(c.line)},
                  shift);
        return true;
    case VK_UP:
    case VK_DOWN: {
        const int step = vk == VK_UP ? -1 : 1;
        if (ctrl) {
            ScrollBy(step);
            return true;
        }
        // Up on the first line goes to the start of the text and Down on the last to its end.
        // These moves set a new ideal column; ordinary vertical steps keep the old one.
        if (c.line + step < 0 || c.line + step >= lines)
            MoveCaret(step < 0 ? Position{0, 0} : Position{lines - 1, m_buffer->GetLineLength(lines - 1)}, shift);
        else
            MoveCaret(PositionAtColumn(c.line + step, m_idealColumn), shift, true);
        return true;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        // One line less than fits, so that a row of the old page stays in view as the new page
        // comes in.
        const int page = (vk == VK_PRIOR ? -1 : 1) * std::max(1, GetScreenLines() - 1);
        // Scrolling a full page first keeps the caret at about the same row; MoveCaret alone would
        // scroll only far enough to show it.
        ScrollBy(page);
        MoveCaret(PositionAtColumn(std::clamp(c.line + page, 0, lines - 1), m_idealColumn), shift, true);
        return true;
    }
    default:
        return false;
    }
}

void CTextView::OnChar(WPARAM c)
{
    // Control characters (Enter, Tab, Escape, Backspace, Ctrl with a letter) type nothing:
    // their keys act on WM_KEYDOWN.
    const auto character = static_cast<unsigned char>(c & 0xFF);
    if (character < 0x20 || character == 0x7F || !m_buffer)
        return;
    const char typed = static_cast<char>(character);
    ReplaceSelection(std::string_view(&typed, 1), kEditTyping);
}

void CTextView::OnLButtonDown(LPARAM point, bool doubleClick)
{
    SetFocus();
    if (!m_buffer)
        return;
    const Position at = ClientToText({GET_X_LPARAM(point), GET_Y_LPARAM(point)});
    if (doubleClick) {
        // The word may be picked from either half of a character, as WordStart and WordEnd look at
        // the same position.
        SetSelection(WordStart(at), WordEnd(at));
        // With dragging off, a small movement before the button is released does not change the
        // selected word.
        m_dragging = false;
        return;
    }
    // With Shift the anchor stays, so the click extends the selection; otherwise it sets the
    // anchor from which a drag then selects.
    MoveCaret(at, Held(VK_SHIFT));
    m_dragging = true;
    SetLocalCapture(); // the server holds the pointer while the button is down
}

void CTextView::OnMouseMove(WPARAM flags, LPARAM point)
{
    // The button flag is tested too, so a release that never reached the view does not leave the
    // selection following the pointer.
    if (!m_dragging || !(flags & MK_LBUTTON))
        return;
    const Position at = ClientToText({GET_X_LPARAM(point), GET_Y_LPARAM(point)});
    // Movement within the same position is dropped, which saves scrolling checks and repaints.
    if (at != m_caret)
        MoveCaret(at, true);
}

void CTextView::OnMouseWheel(WPARAM wParam)
{
    // Whole notches only; what a fine wheel sends in parts adds up by the host's rule.
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / kWheelDelta;
    // A positive delta means the wheel turned away from the user, which scrolls towards the start:
    // 240 is 2 notches and becomes ScrollBy(-6). A part of a notch divides to 0 and is ignored.
    if (notches != 0)
        ScrollBy(-notches * kWheelLines);
}

// Painting -------------------------------------------------------------------------------

Gdiplus::ARGB CTextView::GetColour(int index) const
{
    // Colours are ARGB with the alpha in the top byte, so FF there makes them opaque.
    switch (index) {
    case kColourBackground:
        return 0xFFFFFFFF;
    case kColourText:
        return 0xFF000000;
    case kColourSelectionBack:
        return 0xFF3269C3;
    case kColourSelectionText:
        return 0xFFFFFFFF;
    default:
        return 0xFFFF0000;
    }
}

void CTextView::DrawMargin(Gdiplus::Graphics& g, const Gdiplus::RectF& rect, int line)
{
    // A negative line marks a row below the end of the text, which has no line background of its
    // own.
    Gdiplus::SolidBrush back{Gdiplus::Color(line >= 0 ? GetLineBackground(line) : GetColour(kColourBackground))};
    g.FillRectangle(&back, rect);
}

Gdiplus::ARGB CTextView::GetLineBackground(int) { return GetColour(kColourBackground); }

void CTextView::DrawLineText(Gdiplus::Graphics& g, const Gdiplus::RectF& row, int line)
{
    DrawTextPart(g, row, line, 0, m_buffer->GetLineLength(line) - 1, GetColour(kColourText));
}

// Draws characters `first` to `last`, both included, so that a line can be drawn in several calls
// with different colours. Selected characters use the selection's colours and ignore `colour`.
void CTextView::DrawTextPart(Gdiplus::Graphics& g, const Gdiplus::RectF& row, int line, int first, int last,
                             Gdiplus::ARGB colour)
{
    using namespace Gdiplus;
    const std::string_view text = m_buffer->GetLine(line);
    first = std::max(0, first);
    last = std::min(last, int(text.size()) - 1);
    const Position selStart = GetSelectionStart(), selEnd = GetSelectionEnd();
    const auto selected = [&](int i) { return Position{line, i} >= selStart && Position{line, i} < selEnd; };
    // Negative once the view is scrolled sideways; the clip set by PaintRows keeps such text off
    // the margin.
    const float left = row.X + float(GetMarginWidth() - m_offsetChar * m_charWidth);
    // Pieces of one kind (selected or not) drawn together; each tab is a gap to its stop.
    for (int i = first; i <= last;) {
        const bool lit = selected(i);
        // Stops at a tab or where the selection begins or ends. "ab<tab>c" without a selection is
        // drawn as "ab", a gap and "c"; on the tab itself the loop does not advance, which is how
        // it is recognised.
        int end = i;
        while (end <= last && selected(end) == lit && text[size_t(end)] != '\t')
            ++end;
        const bool tab = end == i; // text[i] is a tab
        if (tab)
            end = i + 1;
        const float x0 = left + float(CalculateColumn({line, i}) * m_charWidth);
        const float x1 = left + float(CalculateColumn({line, end}) * m_charWidth);
        if (lit) {
            SolidBrush back{Color(GetColour(kColourSelectionBack))};
            g.FillRectangle(&back, x0, row.Y, x1 - x0, row.Height);
        }
        if (!tab) {
            const std::u16string shown = cp1252::ToUtf16(text.substr(size_t(i), size_t(end - i)));
            SolidBrush ink{Color(lit ? GetColour(kColourSelectionText) : colour)};
            // DrawString leaves m_glyphLead pixels before the first glyph, so drawing starts that
            // much earlier to put the glyph on its cell. This needs the same font and m_format as
            // were measured in CalcMetrics.
            g.DrawString(shown.c_str(), INT(shown.size()), m_font.get(), PointF(x0 - m_glyphLead, row.Y), &m_format,
                         &ink);
        }
        i = end;
    }
    // A selection that goes on past the line's end shows one cell there.
    if (last == int(text.size()) - 1 && selStart <= Position{line, int(text.size())} &&
        selEnd > Position{line, int(text.size())}) {
        const float x0 = left + float(CalculateColumn({line, int(text.size())}) * m_charWidth);
        SolidBrush back{Color(GetColour(kColourSelectionBack))};
        g.FillRectangle(&back, x0, row.Y, float(m_charWidth), row.Height);
    }
}

void CTextView::InvalidateLines(int from)
{
    if (!IsWindow())
        return;
    const RECT client = GetClientRect();
    // A line above the view counts as the top row, so the whole client area is then repainted.
    const LONG top = LONG(std::max(0, from - m_topLine)) * GetLineHeight();
    const RECT rows{client.left, client.top + top, client.right, client.bottom};
    if (rows.top < rows.bottom)
        InvalidateRect(&rows);
}

void CTextView::InvalidateLineRange(int first, int last)
{
    if (!IsWindow() || last < first)
        return;
    const RECT client = GetClientRect();
    const int height = GetLineHeight();
    const LONG top = LONG(std::max(0, first - m_topLine)) * height;
    const LONG bottom = std::min(LONG(client.Height()), LONG(std::max(0, last - m_topLine + 1)) * height);
    const RECT rows{client.left, client.top + top, client.right, client.top + bottom};
    if (rows.top < rows.bottom)
        InvalidateRect(&rows);
}

void CTextView::DrawCaret(Gdiplus::Graphics& g)
{
    if (GetFocus() != this || !m_buffer)
        return;
    const POINT at = TextToClient(m_caret);
    // A caret scrolled off to the left would otherwise be drawn over the margin.
    if (at.x < GetMarginWidth())
        return;
    Gdiplus::SolidBrush ink{Gdiplus::Color(GetColour(kColourText))};
    g.FillRectangle(&ink, float(at.x), float(at.y), 2.0f, float(m_lineHeight));
}

void CTextView::Paint()
{
    CPaintScope paint(*this, true);
    Gdiplus::Graphics* g = paint.Graphics();
    if (!g)
        return;
    // The rows cover the whole client area, so the caret has to be drawn after them.
    PaintRows(*g, GetClientRect(), false);
    DrawCaret(*g);
}

void CTextView::PaintRows(Gdiplus::Graphics& g, const RECT& area, bool release)
{
    using namespace Gdiplus;
    // DrawTextPart and the loop below read m_charWidth, m_lineHeight and m_glyphLead directly, so
    // the metrics must be up to date before any row is drawn.
    CalcMetrics();
    const int width = std::max(1, int(area.Width()));
    // The bitmap is kept between paints and made anew only when the view's width or the line
    // height has changed.
    if (!m_rowBitmap || int(m_rowBitmap->GetWidth()) != width || int(m_rowBitmap->GetHeight()) != m_lineHeight)
        m_rowBitmap = std::make_unique<Bitmap>(width, m_lineHeight, PixelFormat32bppARGB);
    {
        // The block ends this Graphics before the bitmap it draws on can be released at the end.
        Graphics row(m_rowBitmap.get());
        const float margin = float(GetMarginWidth());
        const RectF rowRect(0, 0, float(width), float(m_lineHeight));
        const int lines = m_buffer ? m_buffer->GetLineCount() : 0;
        for (int y = 0; y < area.Height(); y += m_lineHeight) {
            const int line = m_topLine + y / m_lineHeight < lines ? m_topLine + y / m_lineHeight : -1;
            SolidBrush back{Color(line >= 0 ? GetLineBackground(line) : GetColour(kColourBackground))};
            row.FillRectangle(&back, rowRect);
            if (line >= 0 && m_font && m_font->IsAvailable()) {
                // Keeps text that is scrolled sideways out of the margin; the clip must be lifted
                // again before DrawMargin, which draws exactly in the excluded part.
                row.SetClip(RectF(margin, 0, std::max(0.0f, float(width) - margin), rowRect.Height));
                DrawLineText(row, rowRect, line);
                row.ResetClip();
            }
            if (margin > 0)
                DrawMargin(row, RectF(0, 0, margin, rowRect.Height), line);
            // Each row reaches the target in one piece with background, text and margin already in
            // place, so no half-drawn row is seen. The last row may extend below the area.
            g.DrawImage(m_rowBitmap.get(), REAL(area.left), REAL(area.top + y), REAL(width), REAL(m_lineHeight));
        }
    }
    // Paint passes false and keeps the bitmap for its next call; with true it is freed at once.
    if (release)
        m_rowBitmap.reset();
}
