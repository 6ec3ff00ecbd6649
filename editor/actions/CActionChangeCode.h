#pragma once
// A code or multi-line editor's whole state (text, line markers, first line shown) from
// one record to another. Every change of code may change what the audio code compiles
// from.
#include "editor/CAction.h"
#include "engine/protocol/CMultiLineStateData.h"

class CActionChangeCode final : public CAction {
public:
    CActionChangeCode(CSchematicModifier* modifier, const CInstHandle& handle, CMultiLineStateData before,
                      CMultiLineStateData after);

    const char* GetName() const override { return "CActionChangeCode"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override { return true; }

private:
    void Apply(const CMultiLineStateData& state) const;

    CInstHandle m_handle;
    CMultiLineStateData m_before;
    CMultiLineStateData m_after;
};
