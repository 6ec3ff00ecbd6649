#pragma once
// The selected components moved by an offset in window pixels. The first Do turns the
// offset into whole grid units at the zoom shown then; Undo, and every later Do, move by
// that same amount, so a zoom changed in between cannot make the way back differ from
// the way there.
#include "editor/CAction.h"

#include <optional>
#include <vector>

class CActionOffsetSelected final : public CAction {
public:
    CActionOffsetSelected(CSchematicModifier* modifier, float dx, float dy);

    const char* GetName() const override { return "CActionOffsetSelected"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

    Gdiplus::PointF GetDelta() const { return Gdiplus::PointF(m_dx, m_dy); }
    const std::vector<CInstHandle>& GetHandles() const { return m_handles; }

private:
    struct Squares {
        int x, y;
    };
    CActionOffsetSelected(CSchematicModifier* modifier, float dx, float dy, std::vector<CInstHandle> handles,
                          std::optional<Squares> squares);

    float m_dx, m_dy;
    std::vector<CInstHandle> m_handles;
    std::optional<Squares> m_squares;
};
