/*
 * Keeps edits in two lists whose newest-moved action is at the back, and undo and redo move that
 * one action across before running it. A new edit empties the redo list. The clean marker points
 * at the first action after the clean point and owns nothing.
 */
#include "editor/CUndoStack.h"

#include "editor/CAction.h"

CUndoStack::CUndoStack() = default;

// The owner clears the stack first where deleting actions needs a lock; what is left
// goes here.
CUndoStack::~CUndoStack()
{
    Clear();
}

void CUndoStack::Push(std::unique_ptr<CAction> action)
{
    if (!action)
        return;
    CAction* pushed = action.get();
    m_undo.push_back(std::move(action));
    pushed->Do();
    pushed->SetApplied(true);
    ClearRedo();
    // Must follow ClearRedo, which may have just deleted the marked action; the new one then takes
    // its place.
    if (!m_pCleanMarker)
        m_pCleanMarker = pushed;
}

// Clean means the marked action is the next to redo. After pushing A and B the marker is A:
// undoing B still reads modified, undoing A as well does not.
bool CUndoStack::IsModified() const
{
    if (!m_pCleanMarker)
        return !m_redo.empty();
    return m_redo.empty() || m_redo.back().get() != m_pCleanMarker;
}

void CUndoStack::ClearList(Actions& list)
{
    for (auto& action : list) {
        if (action.get() == m_pCleanMarker)
            m_pCleanMarker = nullptr;
        action.reset();
    }
    list.clear();
}

void CUndoStack::ClearUndo()
{
    ClearList(m_undo);
}

void CUndoStack::ClearRedo()
{
    ClearList(m_redo);
}

void CUndoStack::Clear()
{
    ClearUndo();
    ClearRedo();
}

bool CUndoStack::UndoLast()
{
    if (m_undo.empty())
        return false;
    m_redo.splice(m_redo.end(), m_undo, std::prev(m_undo.end()));
    CAction& action = *m_redo.back();
    action.Undo();
    action.SetApplied(false);
    return true;
}

bool CUndoStack::RedoLast()
{
    if (m_redo.empty())
        return false;
    m_undo.splice(m_undo.end(), m_redo, std::prev(m_redo.end()));
    CAction& action = *m_undo.back();
    action.Redo();
    action.SetApplied(true);
    return true;
}
