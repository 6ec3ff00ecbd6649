/*
 * Do and Undo take turns through m_landed: Do runs only while it is -1 and Undo only while it is
 * not, so once the link has moved, a second Do without an Undo between them changes nothing.
 */
#include "editor/actions/CActionMoveLinkPos.h"

#include "editor/actions/ConnectorKinds.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CInst.h"

CActionMoveLinkPos::CActionMoveLinkPos(CSchematicModifier* modifier, const CInstHandle& handle, int input, int from,
                                       int to)
    : CAction(modifier, false), m_handle(handle), m_inIndex(input), m_fromPos(from), m_toPos(to)
{
}

// A place at or past the end, as -1, puts the link last; Undo starts from where it is.
void CActionMoveLinkPos::Do()
{
    if (m_landed >= 0 || !m_handle.MoveLinkInInput(m_inIndex, m_fromPos, m_toPos))
        return;
    const int count = int(m_handle.Get()->GetInput(m_inIndex)->GetLinks().size());
    // With 4 links, a wanted place of -1 or 7 is recorded as 3, while 2 stays 2.
    m_landed = m_toPos < 0 || m_toPos >= count ? count - 1 : m_toPos;
}

void CActionMoveLinkPos::Undo()
{
    if (m_landed < 0)
        return;
    m_handle.MoveLinkInInput(m_inIndex, m_landed, m_fromPos);
    m_landed = -1;
}

std::unique_ptr<CAction> CActionMoveLinkPos::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    // The copy begins with m_landed at -1, so its Undo does nothing until its own Do has moved a
    // link.
    return std::make_unique<CActionMoveLinkPos>(m_pModifier, m_handle.MapToModule(from, to), m_inIndex, m_fromPos,
                                                m_toPos);
}

bool CActionMoveLinkPos::AffectsStreams() const
{
    return IsStreamLikeType(m_handle.GetInputType(m_inIndex));
}
