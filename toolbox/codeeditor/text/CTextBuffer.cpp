/*
 * Holds a text as lines, each with a flag word, and keeps its undo history. InsertText and
 * DeleteText clamp their positions, edit through Insert and Delete, and give Record what reverses
 * the step. Undo and Redo replay recorded changes through Apply, which neither records nor calls
 * the listener. Changes gather in one group between BeginUndoGroup and the matching
 * FlushUndoGroup; closing the outermost one adds the group to the history and calls the listener.
 */
#include "toolbox/codeeditor/text/CTextBuffer.h"

#include <algorithm>
#include <utility>

namespace {

// The lines of `text`: a CR LF pair, a lone LF or a lone CR ends a line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Added even when empty, so there is one piece more than there are line ends: "a\r\nb\n" gives
    // "a", "b" and "", and an empty text gives one empty piece.
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

CTextBuffer::CTextBuffer() { InitNew(); }

void CTextBuffer::InitNew()
{
    // At least one line exists at all times; Clamp and GetText index on the strength of it.
    m_lines.assign(1, Line());
    m_groups.clear();
    m_undone = 0;
    // A group still open is dropped too, and its later FlushUndoGroup then does nothing.
    m_openDepth = 0;
    m_open = Group();
    m_lastInserted.clear();
}

void CTextBuffer::SetText(std::string_view text)
{
    InitNew();
    // Insert rather than InsertText, so the new text is no undoable change and the listener is not
    // called.
    Insert({0, 0}, text);
}

std::string CTextBuffer::GetText() const
{
    return GetText({0, 0}, {GetLineCount() - 1, GetLineLength(GetLineCount() - 1)});
}

std::string CTextBuffer::GetText(Position start, Position end) const
{
    start = Clamp(start);
    end = Clamp(end);
    if (end < start)
        std::swap(start, end);
    if (start.line == end.line)
        return m_lines[size_t(start.line)].text.substr(size_t(start.character), size_t(end.character - start.character));
    // From (0,1) to (2,1) over the lines "abc", "de", "fgh" this builds "bc", CR LF, "de", CR LF,
    // "f".
    std::string text = m_lines[size_t(start.line)].text.substr(size_t(start.character));
    for (int line = start.line + 1; line < end.line; ++line) {
        text += "\r\n";
        text += m_lines[size_t(line)].text;
    }
    text += "\r\n";
    text.append(m_lines[size_t(end.line)].text, 0, size_t(end.character));
    return text;
}

// The view points into the line's own string, so it holds only until the buffer is next changed.
std::string_view CTextBuffer::GetLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return {};
    return m_lines[size_t(line)].text;
}

uint32_t CTextBuffer::GetLineFlags(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return 0;
    return m_lines[size_t(line)].flags;
}

void CTextBuffer::SetLineFlags(int line, uint32_t flags)
{
    if (line >= 0 && line < GetLineCount())
        m_lines[size_t(line)].flags = flags;
}

CTextBuffer::Position CTextBuffer::Clamp(Position at) const
{
    // The line goes first, because the limit for the character is the length of the line finally
    // chosen.
    at.line = std::clamp(at.line, 0, GetLineCount() - 1);
    at.character = std::clamp(at.character, 0, GetLineLength(at.line));
    return at;
}

CTextBuffer::Position CTextBuffer::InsertText(Position at, std::string_view text)
{
    at = Clamp(at);
    if (text.empty())
        return at;
    // Kept with its line ends as the buffer writes them, so that redoing it makes the
    // same lines.
    const std::vector<std::string_view> pieces = SplitLines(text);
    std::string written;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            written += "\r\n";
        written += pieces[i];
    }
    const Position end = Insert(at, written);
    m_lastInserted = written;
    Record({true, at, end, std::move(written), {}});
    return end;
}

void CTextBuffer::DeleteText(Position start, Position end)
{
    start = Clamp(start);
    end = Clamp(end);
    if (end < start)
        std::swap(start, end);
    if (start == end)
        return;
    // Text and flags are taken as the lines go, since undoing has no other source for them.
    std::string text = GetText(start, end);
    std::vector<uint32_t> flags = Delete(start, end);
    Record({false, start, end, std::move(text), std::move(flags)});
}

// Needs a clamped position and returns the one just after the inserted text. "x\r\ny" put at (0,2)
// of "abcd" leaves "abx" and "ycd" and returns (1,1). The line at at.line keeps its flags.
CTextBuffer::Position CTextBuffer::Insert(Position at, std::string_view text)
{
    const std::vector<std::string_view> pieces = SplitLines(text);
    Line& first = m_lines[size_t(at.line)];
    if (pieces.size() == 1) {
        first.text.insert(size_t(at.character), pieces[0]);
        return {at.line, at.character + int(pieces[0].size())};
    }
    std::string tail = first.text.substr(size_t(at.character));
    first.text.resize(size_t(at.character));
    first.text += pieces[0];
    std::vector<Line> added(pieces.size() - 1);
    for (size_t i = 1; i < pieces.size(); ++i)
        added[i - 1].text = pieces[i];
    // Measured before the tail is joined on, as the returned position lies between the two.
    const int lastLength = int(pieces.back().size());
    added.back().text += tail;
    m_lines.insert(m_lines.begin() + at.line + 1, std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    return {at.line + int(pieces.size()) - 1, lastLength};
}

// Needs clamped positions in order. The start line keeps its flags and takes in the rest of the
// end line; the flags returned belong to the lines after it, up to and including the end line.
std::vector<uint32_t> CTextBuffer::Delete(Position start, Position end)
{
    std::vector<uint32_t> removedFlags;
    Line& first = m_lines[size_t(start.line)];
    if (start.line == end.line) {
        first.text.erase(size_t(start.character), size_t(end.character - start.character));
        return removedFlags;
    }
    first.text.resize(size_t(start.character));
    first.text.append(m_lines[size_t(end.line)].text, size_t(end.character));
    for (int line = start.line + 1; line <= end.line; ++line)
        removedFlags.push_back(m_lines[size_t(line)].flags);
    m_lines.erase(m_lines.begin() + start.line + 1, m_lines.begin() + end.line + 1);
    return removedFlags;
}

void CTextBuffer::Record(Change change)
{
    if (m_openDepth > 0) {
        m_open.changes.push_back(std::move(change));
        return;
    }
    // A change outside any group is a group of its own.
    BeginUndoGroup(0);
    m_open.changes.push_back(std::move(change));
    FlushUndoGroup();
}

void CTextBuffer::BeginUndoGroup(int kind)
{
    // Groups nest by depth: an inner call only counts, so the outermost kind is the one kept.
    if (m_openDepth++ > 0)
        return;
    m_open = Group{kind, {}};
    m_lastInserted.clear();
}

void CTextBuffer::FlushUndoGroup()
{
    if (m_openDepth == 0 || --m_openDepth > 0)
        return;
    // A group without changes leaves the history as it was, including what can still be redone.
    if (m_open.changes.empty())
        return;
    // What was undone before this change can no longer be redone.
    m_groups.resize(m_undone);
    // The group is stored and the open state reset before the listener runs, so an edit made from
    // there starts a group of its own.
    m_groups.push_back(std::move(m_open));
    m_undone = m_groups.size();
    m_open = Group();
    const std::string inserted = std::exchange(m_lastInserted, std::string());
    if (m_listener)
        m_listener(m_groups.back().kind, inserted);
}

void CTextBuffer::Apply(const Change& change, bool forward)
{
    // Redoing an insertion and undoing a deletion both put text in; the other two cases take it
    // out.
    if (change.insertion == forward) {
        Insert(change.start, change.text);
        // The lines a deletion took away come back with their flags.
        if (!change.insertion) {
            for (size_t i = 0; i < change.removedFlags.size(); ++i)
                m_lines[size_t(change.start.line) + 1 + i].flags = change.removedFlags[i];
        }
    } else {
        Delete(change.start, change.end);
    }
}

bool CTextBuffer::Undo(Position* caret)
{
    if (!CanUndo() || m_openDepth > 0)
        return false;
    // m_undone counts the groups in effect, not those undone: with three groups and one undone it
    // is 2, this takes index 1, and Redo would take index 2.
    const Group& group = m_groups[--m_undone];
    // Last change first, because each position refers to the text as the changes before it left
    // it.
    for (auto change = group.changes.rbegin(); change != group.changes.rend(); ++change)
        Apply(*change, false);
    if (caret)
        *caret = group.changes.front().start;
    return true;
}

bool CTextBuffer::Redo(Position* caret)
{
    if (!CanRedo() || m_openDepth > 0)
        return false;
    const Group& group = m_groups[m_undone++];
    for (const Change& change : group.changes)
        Apply(change, true);
    // After the last change: the end of what it inserted, or where it deleted (the end of
    // a deletion no longer exists).
    if (caret) {
        const Change& last = group.changes.back();
        *caret = Clamp(last.insertion ? last.end : last.start);
    }
    return true;
}
