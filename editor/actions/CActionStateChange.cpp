/*
 * Hands a component one of two whole state records, the later on Do and the earlier on Undo; the
 * action owns both.
 */
#include "editor/actions/CActionStateChange.h"

#include "engine/protocol/CInst.h"

CActionStateChange::CActionStateChange(CSchematicModifier* modifier, const CInstHandle& handle,
                                       std::unique_ptr<CStateData> before, std::unique_ptr<CStateData> after)
    : CAction(modifier, false), m_handle(handle), m_before(std::move(before)), m_after(std::move(after))
{
}

void CActionStateChange::Apply(CStateData* state) const
{
    // A missing component or a null record makes the step do nothing.
    if (CInst* component = m_handle.Get(); component && state)
        component->SetData(state);
}

void CActionStateChange::Do()
{
    Apply(m_after.get());
}

void CActionStateChange::Undo()
{
    Apply(m_before.get());
}

std::unique_ptr<CAction> CActionStateChange::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    const CInstHandle mapped = m_handle.MapToModule(from, to);
    // Callers have to expect null here: a record must not reach a component of another type.
    if (mapped.IsEmpty() || mapped.GetTypeId() != m_handle.GetTypeId())
        return nullptr;
    // The records are cloned because a unique_ptr cannot be shared; a null one stays null.
    return std::make_unique<CActionStateChange>(m_pModifier, mapped, m_before ? m_before->Clone() : nullptr,
                                                m_after ? m_after->Clone() : nullptr);
}
