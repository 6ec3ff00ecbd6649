#pragma once
// The text of an edit control with its caret and selection, as the keys change it. Lines
// are kept with a bare '\n'; the control's window text carries "\r\n" between lines, as
// the system's edit controls hand it out.
#include <cstddef>
#include <string>

class EditText {
public:
    // The window text; any "\r\n", '\r' or '\n' becomes a line end. All of it is selected.
    void SetWindowText(const std::string& text);
    std::string WindowText() const;
    const std::string& Lines() const { return m_text; }

    size_t Caret() const { return m_caret; }
    bool HasSelection() const { return m_anchor != m_caret; }
    size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    void SelectAll();
    // The selection from anchor to caret (both clamped), as a drag makes it.
    void Select(size_t anchor, size_t caret);
    // The selected part, lines joined by "\r\n" as the window text has them.
    std::string SelectedText() const;
    // The caret to offset (clamped); extend: the selection runs from where it started.
    void MoveCaret(size_t offset, bool extend);

    // Each answers whether the text changed. Typing replaces the selection.
    bool Type(char c);
    bool Backspace();
    bool Delete();
    // Replaces the selection by text, whose "\r\n", '\r' or '\n' become line ends; a single
    // line takes the text up to its first line end. Answers whether the text changed.
    bool Insert(const std::string& text, bool singleLine);

    // Caret targets for the arrow keys, Home and End.
    size_t Left() const { return m_caret > 0 ? m_caret - 1 : 0; }
    size_t Right() const { return m_caret < m_text.size() ? m_caret + 1 : m_caret; }
    size_t LineStart(size_t offset) const;
    size_t LineEnd(size_t offset) const;
    // The same column (in characters) on the line above or below; the line's end when shorter.
    size_t Up() const;
    size_t Down() const;
    // Ctrl+Left and Ctrl+Right: the start of the word before the caret, or of the next one.
    // A word is a run of characters other than spaces, tabs and line ends.
    size_t WordLeft() const;
    size_t WordRight() const;
    // The word (or the run of spaces) around an offset, as a double-click selects it.
    size_t WordStart(size_t offset) const;
    size_t WordEnd(size_t offset) const;

private:
    bool EraseSelection();

    std::string m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
};
