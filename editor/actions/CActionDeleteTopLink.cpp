/*
 * Takes the last link out of one input and holds it until Undo reattaches it or the destructor
 * deletes it. The action is given only the target and the input, so it learns the source from the
 * link itself. The types at both ends are read before and after the removal for UpdateWireless to
 * choose from.
 */
#include "editor/actions/CActionDeleteTopLink.h"

#include "editor/actions/ConnectorKinds.h"
#include "editor/actions/WirelessSteps.h"
#include "engine/modules/CLinkHandle.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"

namespace {

// A missing link or a missing end gives type 0, so an input without links can be read too.
void ReadEndTypes(const CLink* link, int& inType, int& outType)
{
    inType = link && link->GetEnd() ? link->GetEnd()->GetType() : 0;
    outType = link && link->GetStart() ? link->GetStart()->GetType() : 0;
}

} // namespace

CActionDeleteTopLink::CActionDeleteTopLink(CSchematicModifier* modifier, const CInstHandle& target, int input)
    : CAction(modifier, false), m_handle(target), m_inIndex(input)
{
    ReadEndTypes(m_handle.GetLastInputLink(m_inIndex).Get(), m_oldInType, m_oldOutType);
}

CActionDeleteTopLink::~CActionDeleteTopLink()
{
    if (m_detached)
        delete m_link;
}

void CActionDeleteTopLink::Do()
{
    if (m_detached)
        return;
    m_link = m_handle.DetachLastLink(m_inIndex);
    m_detached = m_link != nullptr;
    // With no link detached, the new types are left as they were.
    if (m_link)
        ReadEndTypes(m_link, m_newInType, m_newOutType);
}

void CActionDeleteTopLink::Undo()
{
    if (!m_detached)
        return;
    // The pointer is kept after the link goes back, because NotifyComponents and UpdateWireless
    // read its ends after an Undo as well; ownership follows m_detached.
    m_handle.ReattachLink(m_link);
    m_detached = false;
}

std::unique_ptr<CAction> CActionDeleteTopLink::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionDeleteTopLink>(m_pModifier, m_handle.MapToModule(from, to), m_inIndex);
}

bool CActionDeleteTopLink::AffectsStreams() const
{
    // Only the input's type is asked, and an invalid index counts as affecting streams.
    return !m_handle.IsValidInputIndex(m_inIndex) || IsStreamLikeType(m_handle.GetInputType(m_inIndex));
}

void CActionDeleteTopLink::NotifyComponents(bool, bool, bool)
{
    CInstHandle start, end;
    CInstHandle::GetLinkEnds(m_link, start, end);
    RefireLinkEnds(start, end);
}

bool CActionDeleteTopLink::UpdateWireless(bool, bool, bool afterUndo)
{
    CInstHandle start, end;
    CInstHandle::GetLinkEnds(m_link, start, end);
    RelinkLinkEndsAs(start, afterUndo ? m_newOutType : m_oldOutType, end, afterUndo ? m_newInType : m_oldInType);
    return true;
}
