/*
 * Takes out the link between two given connectors and keeps it for Undo to reattach or the
 * destructor to delete. The types at both ends are read in the constructor and again at the end of
 * Do, and UpdateWireless picks between the two pairs. m_detached tells whether the action owns
 * m_link.
 */
#include "editor/actions/CActionDeleteLink.h"

#include "editor/actions/ConnectorKinds.h"
#include "engine/protocol/CLink.h"

CActionDeleteLink::CActionDeleteLink(CSchematicModifier* modifier, const CInstHandle& source, int output,
                                     const CInstHandle& target, int input)
    : CAction(modifier, false), m_source(source), m_target(target), m_outIndex(output), m_inIndex(input)
{
    ReadTypes(m_oldInType, m_oldOutType);
}

CActionDeleteLink::~CActionDeleteLink()
{
    if (m_detached)
        delete m_link;
}

void CActionDeleteLink::ReadTypes(int& inType, int& outType) const
{
    inType = m_target.GetInputType(m_inIndex);
    outType = m_source.GetConnectorType(m_outIndex);
}

void CActionDeleteLink::Do()
{
    if (m_detached)
        return;
    m_link = m_target.DetachLinkFrom(m_inIndex, m_source, m_outIndex);
    // Where no link is found the flag stays false, so Undo and the destructor do nothing.
    m_detached = m_link != nullptr;
    ReadTypes(m_newInType, m_newOutType);
}

void CActionDeleteLink::Undo()
{
    if (!m_detached)
        return;
    // m_link keeps its value after this, so only m_detached may decide whether to delete it.
    m_target.ReattachLink(m_link);
    m_detached = false;
}

std::unique_ptr<CAction> CActionDeleteLink::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionDeleteLink>(m_pModifier, m_source.MapToModule(from, to), m_outIndex,
                                               m_target.MapToModule(from, to), m_inIndex);
}

bool CActionDeleteLink::AffectsStreams() const
{
    return !m_target.IsValidInputIndex(m_inIndex) || IsStreamLikeType(m_target.GetInputType(m_inIndex));
}

void CActionDeleteLink::NotifyComponents(bool, bool, bool)
{
    m_source.RefireWirelessIn();
    m_target.RefireWirelessOut();
}

bool CActionDeleteLink::UpdateWireless(bool, bool, bool afterUndo)
{
    // After an Undo the ends are relinked as the types read after the removal, otherwise as those
    // read before it.
    if (m_target.IsWireless())
        m_target.RelinkWirelessAs(afterUndo ? m_newInType : m_oldInType);
    if (m_source.IsWireless())
        m_source.RelinkWirelessAs(afterUndo ? m_newOutType : m_oldOutType);
    return true;
}
