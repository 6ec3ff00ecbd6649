#pragma once
// A link's bend points from one list to another, both in window pixels at the zoom shown
// when the action was made; an empty list makes the link straight. The window has
// already changed the points when it makes the action, which records them.
#include "editor/CAction.h"

#include <vector>

class CActionChangeLinkPoints final : public CAction {
public:
    CActionChangeLinkPoints(CSchematicModifier* modifier, CLinkHandle link, std::vector<Gdiplus::PointF> oldPoints,
                            std::vector<Gdiplus::PointF> newPoints);

    const char* GetName() const override { return "CActionChangeLinkPoints"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

    CLinkHandle GetLink() const { return m_link; }
    const std::vector<Gdiplus::PointF>& GetBefore() const { return m_oldPoints; }
    const std::vector<Gdiplus::PointF>& GetAfter() const { return m_newPoints; }

private:
    CActionChangeLinkPoints(CSchematicModifier* modifier, CLinkHandle link, std::vector<Gdiplus::PointF> oldPoints,
                            std::vector<Gdiplus::PointF> newPoints, float zoom);

    CLinkHandle m_link;
    std::vector<Gdiplus::PointF> m_oldPoints, m_newPoints;
    float m_zoom;
};
