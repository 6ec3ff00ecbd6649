/*
 * Resizes the front component of a list copied from the selection at construction. Do and Redo use
 * the new rectangle and Undo the old one, and an empty list makes each of them do nothing.
 */
#include "editor/actions/CActionResizeSelected.h"

#include "editor/CSchematicModifier.h"

CActionResizeSelected::CActionResizeSelected(CSchematicModifier* modifier, const Gdiplus::Rect& oldRect,
                                             const Gdiplus::Rect& newRect)
    : CActionResizeSelected(modifier, oldRect, newRect,
                            modifier ? modifier->CopySelection() : std::vector<CInstHandle>())
{
}

CActionResizeSelected::CActionResizeSelected(CSchematicModifier* modifier, const Gdiplus::Rect& oldRect,
                                             const Gdiplus::Rect& newRect, std::vector<CInstHandle> handles)
    : CAction(modifier, false), m_oldRect(oldRect), m_newRect(newRect), m_handles(std::move(handles))
{
}

// The rectangle is passed by reference to the member itself, so a raised side is kept: a new size
// of 1 by 5 becomes 2 by 5 in Do, and Redo then asks for 2 by 5.
void CActionResizeSelected::ResizeTo(Gdiplus::Rect& rect) const
{
    if (!m_handles.empty())
        m_handles.front().Resize(rect);
}

void CActionResizeSelected::Do()
{
    ResizeTo(m_newRect);
}

void CActionResizeSelected::Undo()
{
    ResizeTo(m_oldRect);
}

void CActionResizeSelected::Redo()
{
    ResizeTo(m_newRect);
}

std::unique_ptr<CAction> CActionResizeSelected::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::unique_ptr<CAction>(
        new CActionResizeSelected(m_pModifier, m_oldRect, m_newRect, MapHandles(m_handles, from, to)));
}
