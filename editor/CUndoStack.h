#pragma once
// The schematic window's record of its edits: the actions applied, oldest first, the
// actions taken back, and the clean point from which it tells whether the schematic
// differs from what was last saved or loaded. It owns every action in its lists.
#include <list>
#include <memory>

class CAction;

class CUndoStack {
public:
    CUndoStack();
    virtual ~CUndoStack();
    CUndoStack(const CUndoStack&) = delete;
    CUndoStack& operator=(const CUndoStack&) = delete;

    // Takes the action over, applies it and records it; the taken-back ones are dropped.
    // A null action is ignored.
    void Push(std::unique_ptr<CAction> action);
    bool IsModified() const;
    // Delete the actions of one list; the clean point goes when its action does.
    void ClearUndo();
    void ClearRedo();
    void Clear();
    // The newest applied action is taken back and becomes the next to apply again; then
    // the reverse. False, nothing done, when the list is empty.
    bool UndoLast();
    bool RedoLast();

    size_t GetUndoCount() const { return m_undo.size(); }
    // The action UndoLast would take back and the one RedoLast would apply; null for none.
    CAction* GetLastApplied() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }
    CAction* GetLastUndone() const { return m_redo.empty() ? nullptr : m_redo.back().get(); }
    size_t GetRedoCount() const { return m_redo.size(); }

private:
    using Actions = std::list<std::unique_ptr<CAction>>;
    void ClearList(Actions& list);

    Actions m_undo;
    Actions m_redo;
    const CAction* m_pCleanMarker = nullptr;
};
