#include "platform/window/EditText.h"

#include <algorithm>

void EditText::SetWindowText(const std::string& text)
{
    m_text.clear();
    m_text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            m_text += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            m_text += text[i];
        }
    }
    SelectAll();
}

std::string EditText::WindowText() const
{
    std::string out;
    out.reserve(m_text.size());
    for (const char c : m_text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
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
