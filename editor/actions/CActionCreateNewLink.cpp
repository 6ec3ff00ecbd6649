/*
 * Makes a link between two components, then takes it out and puts it back as the same object. The
 * constructor reads the connector types before the link exists and Do reads them again afterwards,
 * so UpdateWireless has a pair for each direction. m_detached decides ownership of m_link: the
 * destructor and a fresh Do delete the link only while it is set.
 */
#include "editor/actions/CActionCreateNewLink.h"

#include "editor/actions/ConnectorKinds.h"
#include "editor/actions/SchematicPresence.h"
#include "editor/actions/WirelessSteps.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CStateData.h"

CActionCreateNewLink::CActionCreateNewLink(CSchematicModifier* modifier, const CInstHandle& source, int output,
                                           const CInstHandle& target, int input, bool flag, bool outputIsNumber)
    : CAction(modifier, flag), m_source(source), m_target(target), m_outIndex(output), m_inIndex(input),
      m_outIsNumber(outputIsNumber)
{
    if (m_source.IsEmpty() || m_target.IsEmpty())
        return;
    // Has to be saved before Do, since Undo gives back what the target held without the link.
    if (KeepsStateAcrossLinks(m_target.GetTypeId()))
        m_savedState.reset(m_target.Get()->GetData());
    m_oldInType = m_target.GetInputType(m_inIndex);
    m_oldOutType = m_source.GetOutputType(CombinedOutput());
}

CActionCreateNewLink::~CActionCreateNewLink()
{
    DeleteDetached();
}

// Outputs come after the inputs in the combined index: output 1 of a source with 3 inputs is
// connector 4. The input count is read on each call, so the result follows a change in it.
int CActionCreateNewLink::CombinedOutput() const
{
    return m_outIsNumber ? m_outIndex + m_source.GetInputCount() : m_outIndex;
}

void CActionCreateNewLink::DeleteDetached()
{
    if (m_detached)
        delete m_link;
    m_link = nullptr;
    m_detached = false;
}

void CActionCreateNewLink::Do()
{
    DeleteDetached();
    // A link joins two components of one module that stand in the schematic: the module
    // holds it in its list, and either end going away takes it along.
    if (m_source.GetParent() == m_target.GetParent() && StandsInTheSchematic(m_source) &&
        StandsInTheSchematic(m_target))
        m_link = m_source.CreateLink(CombinedOutput(), m_target, m_inIndex, true, -1, -1);
    m_newInType = m_target.GetInputType(m_inIndex);
    m_newOutType = m_source.GetOutputType(CombinedOutput());
}

void CActionCreateNewLink::Undo()
{
    if (!m_link || m_detached)
        return;
    // The link goes first, so the saved state is set on a target this link no longer feeds.
    m_link->Detach(true);
    m_detached = true;
    if (m_savedState)
        m_target.Get()->SetData(m_savedState.get());
}

void CActionCreateNewLink::Redo()
{
    if (!m_detached)
        return;
    m_source.ReattachLink(m_link);
    m_detached = false;
}

std::unique_ptr<CAction> CActionCreateNewLink::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionCreateNewLink>(m_pModifier, m_source.MapToModule(from, to), m_outIndex,
                                                  m_target.MapToModule(from, to), m_inIndex, m_bFlag, m_outIsNumber);
}

bool CActionCreateNewLink::AffectsStreams() const
{
    const int output = CombinedOutput();
    // An index that names no connector counts as affecting streams, and is tested before any type
    // is read.
    return !m_target.IsValidInputIndex(m_inIndex) || !m_source.IsOutputIndex(output) ||
           IsStreamLikeType(m_target.GetInputType(m_inIndex)) || IsStreamLikeType(m_source.GetOutputType(output));
}

void CActionCreateNewLink::NotifyComponents(bool, bool, bool)
{
    RefireLinkEnds(m_source, m_target);
}

bool CActionCreateNewLink::UpdateWireless(bool, bool, bool afterUndo)
{
    // Each end gets the type from the side being left: the old one after Do or Redo, the new one
    // after Undo.
    RelinkLinkEndsAs(m_source, afterUndo ? m_newOutType : m_oldOutType, m_target,
                     afterUndo ? m_newInType : m_oldInType);
    return true;
}
