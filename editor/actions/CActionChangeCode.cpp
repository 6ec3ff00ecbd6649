/*
 * Switches a code component between two complete recorded states, so neither Do nor Undo depends
 * on what the component holds at the time. Both go through Apply, which does nothing when the
 * handle finds no component.
 */
#include "editor/actions/CActionChangeCode.h"

#include "components/gui/controls/CMultiLineEditStateData.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/IEmbeddedEditor.h"

CActionChangeCode::CActionChangeCode(CSchematicModifier* modifier, const CInstHandle& handle,
                                     CMultiLineStateData before, CMultiLineStateData after)
    : CAction(modifier, false), m_handle(handle), m_before(std::move(before)), m_after(std::move(after))
{
}

void CActionChangeCode::Apply(const CMultiLineStateData& state) const
{
    if (CInst* component = m_handle.Get()) {
        // A component with an embedded editor is offered the state first. Only if it has no such
        // interface, or declines by returning false, does the state go in as a general data
        // record.
        if (auto* editor = dynamic_cast<IEmbeddedEditor*>(component); editor && editor->ApplyCodeState(state))
            return;
        CMultiLineEditStateData record(state);
        component->SetData(&record);
    }
}

void CActionChangeCode::Do()
{
    Apply(m_after);
}

void CActionChangeCode::Undo()
{
    Apply(m_before);
}

std::unique_ptr<CAction> CActionChangeCode::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionChangeCode>(m_pModifier, m_handle.MapToModule(from, to), m_before, m_after);
}
