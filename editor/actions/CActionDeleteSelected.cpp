/*
 * Takes a set of components out of the schematic and puts the same ones back, with m_removed
 * telling who owns them. Do first narrows m_handles to the components it may own, and the later
 * steps, the destructor included, work on that narrowed list. Reattaching is needed only after an
 * Undo, while the wireless links are updated in both directions.
 */
#include "editor/actions/CActionDeleteSelected.h"

#include "editor/CSchematicModifier.h"
#include "editor/actions/SchematicPresence.h"
#include "editor/actions/WirelessSteps.h"

#include <vector>

CActionDeleteSelected::CActionDeleteSelected(CSchematicModifier* modifier)
    : CActionDeleteSelected(modifier, modifier ? modifier->CopySelection() : std::vector<CInstHandle>())
{
}

CActionDeleteSelected::CActionDeleteSelected(CSchematicModifier* modifier, std::vector<CInstHandle> handles)
    : CAction(modifier, false), m_handles(std::move(handles))
{
}

CActionDeleteSelected::~CActionDeleteSelected()
{
    if (m_removed)
        for (const CInstHandle& h : m_handles)
            h.DeleteComponent();
}

void CActionDeleteSelected::Do()
{
    // The m_removed test also protects the list: a second Do would find its own components out of
    // the schematic and drop their handles, and nothing would put them back or delete them.
    if (!m_pModifier || m_removed)
        return;
    // A component another edit already took out, or one inside a module taken out, belongs
    // to that edit: taking it out as well would have both delete it.
    std::erase_if(m_handles, [](const CInstHandle& h) { return !StandsInTheSchematic(h); });
    m_pModifier->RemoveComponents(m_handles);
    m_removed = true;
}

void CActionDeleteSelected::Undo()
{
    if (!m_pModifier || !m_removed)
        return;
    m_pModifier->ReinsertComponents(m_handles);
    m_removed = false;
}

std::unique_ptr<CAction> CActionDeleteSelected::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    // The constructor that takes handles is private, so make_unique cannot reach it.
    return std::unique_ptr<CAction>(new CActionDeleteSelected(m_pModifier, MapHandles(m_handles, from, to)));
}

void CActionDeleteSelected::NotifyComponents(bool, bool, bool afterUndo)
{
    if (afterUndo)
        for (const CInstHandle& h : m_handles)
            h.ReattachWithoutRecompile();
}

bool CActionDeleteSelected::UpdateWireless(bool, bool, bool afterUndo)
{
    if (afterUndo) {
        for (const CInstHandle& h : m_handles) {
            if (h.IsWirelessOut() || h.ContainsWirelessOut419())
                RelinkComponentWireless(h);
            else
                h.RelinkModuleWireless();
        }
    } else {
        // The handles still name live components here, because the action holds what it took out.
        ReannounceFedWirelessInputs(m_location, m_handles);
    }
    RelinkBoundaryWireless(m_handles);
    return true;
}
