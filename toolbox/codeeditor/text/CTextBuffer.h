#pragma once
// The text of the code editor's view: lines kept apart (written out joined with CR LF), a
// 32-bit flag word on each line for the editor's markers and bookmarks, and the undo
// history in groups. Every change goes through InsertText and DeleteText; the changes
// between BeginUndoGroup and FlushUndoGroup are undone and redone as one, and closing a
// group tells the listener of the edit with its kind and the text it inserted.
// Positions are (line, character) pairs, clamped into the text; no operation throws for
// a position outside it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CTextBuffer {
public:
    struct Position {
        int line = 0;
        int character = 0;
        friend bool operator==(const Position&, const Position&) = default;
        friend auto operator<=>(const Position&, const Position&) = default;
    };
    // Called when a group that changed the text closes: the group's kind and the text its
    // last insertion inserted (empty for a deletion).
    using EditListener = std::function<void(int kind, std::string_view inserted)>;

    CTextBuffer();

    // Empties the buffer to one empty line, with no flags and no history.
    void InitNew();
    // The whole text replaced, with no history; line ends CR LF, LF or CR alone.
    void SetText(std::string_view text);
    // The whole text, lines joined with CR LF.
    std::string GetText() const;
    // The text from `start` to `end`, lines joined with CR LF.
    std::string GetText(Position start, Position end) const;

    int GetLineCount() const { return int(m_lines.size()); }
    // The line's characters without its line end; empty for a line outside the text.
    std::string_view GetLine(int line) const;
    int GetLineLength(int line) const { return int(GetLine(line).size()); }
    uint32_t GetLineFlags(int line) const;
    void SetLineFlags(int line, uint32_t flags);
    // A position made one of the text's.
    Position Clamp(Position at) const;

    // Inserts `text` at `at` and answers the position after it.
    Position InsertText(Position at, std::string_view text);
    // Deletes the text from `start` to `end` (either order).
    void DeleteText(Position start, Position end);

    // Changes from here to FlushUndoGroup are one step of the history; `kind` is passed
    // to the listener. A group begun while one is open continues that one.
    void BeginUndoGroup(int kind);
    void FlushUndoGroup();
    bool CanUndo() const { return m_undone > 0; }
    bool CanRedo() const { return m_undone < m_groups.size(); }
    // Undoes or redoes one whole group; answers false when there is nothing to undo or
    // redo. The caret goes, after an undo, to the start of the group's first change; after
    // a redo, to the end of its last insertion or the place of its last deletion.
    bool Undo(Position* caret = nullptr);
    bool Redo(Position* caret = nullptr);

    void SetEditListener(EditListener listener) { m_listener = std::move(listener); }

private:
    struct Line {
        std::string text;
        uint32_t flags = 0;
    };
    // One change: text inserted at `start` reaching to `end`, or deleted from between
    // them; a deletion keeps the flags of the lines it took away.
    struct Change {
        bool insertion = true;
        Position start;
        Position end;
        std::string text;
        std::vector<uint32_t> removedFlags;
    };
    struct Group {
        int kind = 0;
        std::vector<Change> changes;
    };

    Position Insert(Position at, std::string_view text);
    std::vector<uint32_t> Delete(Position start, Position end);
    void Record(Change change);
    void Apply(const Change& change, bool forward);

    std::vector<Line> m_lines;
    std::vector<Group> m_groups; // the history; those from m_undone on are undone
    size_t m_undone = 0;         // the number of groups done
    int m_openDepth = 0;
    Group m_open;
    std::string m_lastInserted;
    EditListener m_listener;
};
