/*
 * Swaps a set of components for one module and back, keeping both sides alive so that either can
 * return. m_stands names the side now in the schematic, and the destructor deletes the other. Only
 * the first successful Do makes a module; later runs exchange the two lists.
 */
#include "editor/actions/CActionMakeModule.h"

#include "editor/CSchematicModifier.h"
#include "editor/actions/WirelessSteps.h"

CActionMakeModule::CActionMakeModule(CSchematicModifier* modifier)
    : CActionMakeModule(modifier, modifier ? modifier->CopySelection() : std::vector<CInstHandle>())
{
}

CActionMakeModule::CActionMakeModule(CSchematicModifier* modifier, std::vector<CInstHandle> handles)
    : CAction(modifier, false), m_handles(std::move(handles))
{
}

// Only what is out of the schematic is the action's: the replaced selection while the
// module stands, else the module made (if any).
CActionMakeModule::~CActionMakeModule()
{
    // Before the first successful Do m_created is empty, so an action that never took effect
    // deletes nothing.
    const std::vector<CInstHandle>& held = m_stands == Stands::Module ? m_handles : m_created;
    for (const CInstHandle& h : held)
        h.DeleteComponent();
}

// A Do after an Undo puts back the module the first one made rather than make another.
void CActionMakeModule::Do()
{
    if (!m_pModifier || m_stands == Stands::Module)
        return;
    if (!m_created.empty()) {
        Redo();
        return;
    }
    // Made while the selection still stands, so an empty result can return with the schematic's
    // components in place and m_stands still at Selection.
    const CInstHandle made = m_pModifier->MakeModuleFrom(m_handles);
    if (made.IsEmpty())
        return;
    // This runs once at most, since a filled m_created sends Do to Redo; the list never holds more
    // than one module.
    m_created.push_back(made);
    m_pModifier->RemoveComponents(m_handles);
    m_stands = Stands::Module;
}

void CActionMakeModule::Undo()
{
    if (!m_pModifier || m_stands != Stands::Module)
        return;
    m_pModifier->ReinsertComponents(m_handles);
    m_pModifier->RemoveComponents(m_created);
    m_stands = Stands::Selection;
}

void CActionMakeModule::Redo()
{
    // Without a module made earlier there is nothing to exchange, and removing the selection would
    // leave a gap.
    if (!m_pModifier || m_stands == Stands::Module || m_created.empty())
        return;
    m_pModifier->ReinsertComponents(m_created);
    m_pModifier->RemoveComponents(m_handles);
    m_stands = Stands::Module;
}

std::unique_ptr<CAction> CActionMakeModule::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    std::vector<CInstHandle> mapped;
    mapped.reserve(m_handles.size());
    for (const CInstHandle& h : m_handles)
        mapped.push_back(h.MapToModule(from, to));
    return std::make_unique<CActionMakeModule>(m_pModifier, std::move(mapped));
}

void CActionMakeModule::NotifyComponents(bool, bool, bool afterUndo)
{
    // The side that has just come into the schematic is the one reattached.
    for (const CInstHandle& h : afterUndo ? m_handles : m_created)
        h.ReattachWithoutRecompile();
}

bool CActionMakeModule::UpdateWireless(bool, bool, bool afterUndo)
{
    if (afterUndo) {
        for (const CInstHandle& h : m_handles)
            RelinkComponentWireless(h);
        return true;
    }
    if (!m_created.empty())
        RelinkComponentWireless(m_created.front());
    // The replaced components are out of the schematic by now, but the action keeps them alive, so
    // their handles can still be used.
    ReannounceFedWirelessInputs(m_location, m_handles);
    return true;
}
