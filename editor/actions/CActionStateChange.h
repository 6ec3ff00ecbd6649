#pragma once
// A component's inner state as a whole (a chosen file, a colour, a text) from one record
// to another. A synchronised copy is made only for a component of the same type.
#include "editor/CAction.h"
#include "engine/protocol/CStateData.h"

class CActionStateChange final : public CAction {
public:
    CActionStateChange(CSchematicModifier* modifier, const CInstHandle& handle, std::unique_ptr<CStateData> before,
                       std::unique_ptr<CStateData> after);

    const char* GetName() const override { return "CActionStateChange"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    void Apply(CStateData* state) const;

    CInstHandle m_handle;
    std::unique_ptr<CStateData> m_before;
    std::unique_ptr<CStateData> m_after;
};
