#include "editor/actions/CActionDropItems.h"

#include "editor/CSchematicModifier.h"
#include "editor/actions/WirelessSteps.h"

CActionDropItems::CActionDropItems(CSchematicModifier* modifier, int dx, int dy, std::vector<CInstHandle>& handles)
    : CAction(modifier, false), m_dx(dx), m_dy(dy), m_handles(std::move(handles))
{
    handles.clear();
    if (m_pModifier) {
        m_pModifier->RemoveComponents(m_handles);
        m_heldOut = true;
    }
}

// What the action holds is deleted; what stands in the schematic is the schematic's,
// whatever ran before (without a modifier nothing ever left it).
CActionDropItems::~CActionDropItems()
{
    if (!m_heldOut)
        return;
    for (const CInstHandle& h : m_handles)
        h.DeleteComponent();
}

void CActionDropItems::Do()
{
    if (!m_pModifier)
        return;
    Redo();
    // Once: a Do after an Undo finds them where the first one left them.
    if (!m_moved) {
        m_pModifier->MoveComponents(m_handles, float(m_dx), float(m_dy));
        m_moved = true;
    }
    if (!m_handles.empty())
        m_handles.front().GetParent().RefreshModuleProperties();
}

void CActionDropItems::Undo()
{
    if (!m_pModifier || m_heldOut)
        return;
    m_pModifier->RemoveComponents(m_handles);
    m_heldOut = true;
}

void CActionDropItems::Redo()
{
    if (!m_pModifier || !m_heldOut)
        return;
    m_pModifier->ReinsertComponents(m_handles);
    m_heldOut = false;
}

std::unique_ptr<CAction> CActionDropItems::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    // The links among the dropped components come along, so that each copy holds what
    // this module gets; a component that fails to clone leaves an empty handle.
    std::vector<CInstHandle> clones = CInstHandle::CloneAllInto(m_handles, m_location.MapToModule(from, to));
    return std::make_unique<CActionDropItems>(m_pModifier, m_dx, m_dy, clones);
}

bool CActionDropItems::AffectsStreams() const
{
    for (const CInstHandle& h : m_handles)
        if (h.IsModule())
            return true;
    return false;
}

void CActionDropItems::NotifyComponents(bool, bool, bool afterUndo)
{
    if (afterUndo)
        return;
    for (const CInstHandle& h : m_handles)
        h.ReattachWithoutRecompile();
}

bool CActionDropItems::UpdateWireless(bool, bool, bool afterUndo)
{
    if (afterUndo) {
        ReannounceFedWirelessInputs(m_location, m_handles);
        return true;
    }
    for (const CInstHandle& h : m_handles)
        RelinkComponentWireless(h);
    return true;
}
