/*
 * Moves a list of components by whole grid squares, and back by the same number. The list is the
 * selection copied at construction, so selecting something else later does not change what moves.
 */
#include "editor/actions/CActionOffsetSelected.h"

#include "editor/CSchematicModifier.h"

CActionOffsetSelected::CActionOffsetSelected(CSchematicModifier* modifier, float dx, float dy)
    : CActionOffsetSelected(modifier, dx, dy, modifier ? modifier->CopySelection() : std::vector<CInstHandle>(),
                            std::nullopt)
{
}

CActionOffsetSelected::CActionOffsetSelected(CSchematicModifier* modifier, float dx, float dy,
                                             std::vector<CInstHandle> handles, std::optional<Squares> squares)
    : CAction(modifier, false), m_dx(dx), m_dy(dy), m_handles(std::move(handles)), m_squares(squares)
{
}

void CActionOffsetSelected::Do()
{
    if (!m_pModifier)
        return;
    if (!m_squares) {
        // Truncated toward zero, as a drag moves.
        const float z = m_pModifier->GetCurrentZoom();
        // At zoom 15, 40 by -40 pixels become 2 and -2 squares, and 14 pixels become 0.
        m_squares = Squares{int(m_dx / z), int(m_dy / z)};
    }
    m_pModifier->MoveComponentsBySquares(m_handles, m_squares->x, m_squares->y);
}

void CActionOffsetSelected::Undo()
{
    if (m_pModifier && m_squares)
        m_pModifier->MoveComponentsBySquares(m_handles, -m_squares->x, -m_squares->y);
}

std::unique_ptr<CAction> CActionOffsetSelected::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    // The copy gets the mapped handles and any squares already settled; the public constructor
    // would copy the current selection instead.
    return std::unique_ptr<CAction>(
        new CActionOffsetSelected(m_pModifier, m_dx, m_dy, MapHandles(m_handles, from, to), m_squares));
}
