/*
 * Holds an edit control's text and moves its caret and selection by plain character offsets.
 * Incoming text is brought to bare '\n' line ends, so each line end counts as one character in all
 * the offset arithmetic, and outgoing text gets "\r\n" back. The selection is the span between
 * m_anchor and m_caret, empty when they are equal. The editing methods erase the selection first;
 * the movement methods only compute an offset, which goes to MoveCaret or Select.
 */
#include "platform/window/EditText.h"

#include <algorithm>
#include <string_view>

namespace {

// Any "\r\n", '\r' or '\n' as one '\n'; with firstLineOnly, the text before the first.
std::string BareLines(const std::string& text, bool firstLineOnly)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        if (firstLineOnly)
            break;
        out += '\n';
        // Skips the second half of a pair, so "a\r\nb\rc" becomes "a\nb\nc" and not two line ends
        // after the a.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace

void EditText::SetWindowText(const std::string& text)
{
    m_text = BareLines(text, false);
    SelectAll();
}

namespace {

std::string WithCrLf(std::string_view lines)
{
    std::string out;
    out.reserve(lines.size());
    for (const char c : lines) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::string EditText::WindowText() const { return WithCrLf(m_text); }

std::string EditText::SelectedText() const
{
    return WithCrLf(std::string_view(m_text).substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void EditText::Select(size_t anchor, size_t caret)
{
    // Both offsets must stay within the text; the erase, insert and substr calls rely on it and
    // would throw beyond its end.
    m_anchor = std::min(anchor, m_text.size());
    m_caret = std::min(caret, m_text.size());
}

void EditText::SelectAll()
{
    m_anchor = 0;
    m_caret = m_text.size();
}

void EditText::MoveCaret(size_t offset, bool extend)
{
    m_caret = std::min(offset, m_text.size());
    if (!extend)
        m_anchor = m_caret;
}

bool EditText::EraseSelection()
{
    if (!HasSelection())
        return false;
    const size_t start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    m_caret = m_anchor = start;
    return true;
}

bool EditText::Type(char c)
{
    EraseSelection();
    m_text.insert(m_caret, 1, c);
    m_anchor = ++m_caret;
    return true;
}

bool EditText::Insert(const std::string& text, bool singleLine)
{
    const std::string lines = BareLines(text, singleLine);
    const bool erased = EraseSelection();
    m_text.insert(m_caret, lines);
    m_caret += lines.size();
    m_anchor = m_caret;
    // Replacing a selection by nothing is still a change.
    return erased || !lines.empty();
}

bool EditText::Backspace()
{
    if (EraseSelection())
        return true;
    if (m_caret == 0)
        return false;
    m_text.erase(--m_caret, 1);
    m_anchor = m_caret;
    return true;
}

bool EditText::Delete()
{
    if (EraseSelection())
        return true;
    if (m_caret >= m_text.size())
        return false;
    m_text.erase(m_caret, 1);
    return true;
}

size_t EditText::LineStart(size_t offset) const
{
    const size_t at = std::min(offset, m_text.size());
    // The search begins before the offset, so a '\n' belongs to the line it ends: in "ab\ncd"
    // offset 2 gives 0 and offset 3 gives 3. At 0 there is nothing before, and at - 1 would wrap.
    const size_t newline = at == 0 ? std::string::npos : m_text.rfind('\n', at - 1);
    return newline == std::string::npos ? 0 : newline + 1;
}

size_t EditText::LineEnd(size_t offset) const
{
    const size_t newline = m_text.find('\n', std::min(offset, m_text.size()));
    return newline == std::string::npos ? m_text.size() : newline;
}

size_t EditText::Up() const
{
    const size_t start = LineStart(m_caret);
    if (start == 0)
        return 0;
    const size_t above = LineStart(start - 1);
    // start - 1 is the '\n' that ends the line above. In "abcd\nef\nghij" with the caret at 11,
    // the column is 3 and the line above starts at 5; 8 is cut to 7, the end of "ef".
    return std::min(above + (m_caret - start), start - 1);
}

size_t EditText::Down() const
{
    const size_t end = LineEnd(m_caret);
    if (end >= m_text.size())
        return m_text.size();
    const size_t below = end + 1;
    return std::min(below + (m_caret - LineStart(m_caret)), LineEnd(below));
}

size_t EditText::WordLeft() const
{
    size_t at = m_caret;
    // Line ends count as blanks here, so the caret may pass to an earlier line.
    while (at > 0 && IsBlank(m_text[at - 1]))
        --at;
    while (at > 0 && !IsBlank(m_text[at - 1]))
        --at;
    return at;
}

size_t EditText::WordRight() const
{
    size_t at = m_caret;
    while (at < m_text.size() && !IsBlank(m_text[at]))
        ++at;
    while (at < m_text.size() && IsBlank(m_text[at]) && m_text[at] != '\n')
        ++at;
    // A word move stops at the line's end first: in "ab\ncd" it goes from 0 to 2, and only the
    // next one from 2 to 3.
    if (at < m_text.size() && m_text[at] == '\n' && at == m_caret)
        ++at; // from a line's end to the next line's start
    return at;
}

size_t EditText::WordStart(size_t offset) const
{
    size_t at = std::min(offset, m_text.size());
    // At the text's end the last character decides, so a double-click there takes the last word;
    // in "ab cd" offset 5 gives 3, and WordEnd gives 5.
    if (at == m_text.size() && at > 0)
        --at;
    if (at >= m_text.size())
        return 0;
    const bool blank = IsBlank(m_text[at]);
    while (at > 0 && IsBlank(m_text[at - 1]) == blank && m_text[at - 1] != '\n')
        --at;
    return at;
}

size_t EditText::WordEnd(size_t offset) const
{
    size_t at = std::min(offset, m_text.size());
    if (at == m_text.size())
        return at;
    const bool blank = IsBlank(m_text[at]);
    while (at < m_text.size() && IsBlank(m_text[at]) == blank && m_text[at] != '\n')
        ++at;
    return at;
}
