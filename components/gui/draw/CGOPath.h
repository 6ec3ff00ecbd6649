#pragma once
// Path objects: a copy of a path, outlined or filled, drawn so that each point p lands
// at (p + offset) zoom. The rectangle is always the copy's bounds; SetRect keeps it.
#include "components/gui/draw/CGraphicsObj.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <memory>

class CGOPathBase : public CGraphicsObj {
public:
    void SetRect(const Gdiplus::RectF&) override {}

protected:
    CGOPathBase(const Gdiplus::GraphicsPath* path, Gdiplus::ARGB colour);
    // The copy placed at pixels, or null when there is no copy.
    std::unique_ptr<Gdiplus::GraphicsPath> PlacedCopy(float zoom, const Gdiplus::PointF& offset) const;

private:
    std::unique_ptr<Gdiplus::GraphicsPath> m_path;
};

class CGOPath : public CGOPathBase {
public:
    CGOPath(const Gdiplus::GraphicsPath* path, Gdiplus::ARGB colour, float penWidth, int dashStyle);
    int GetTypeId() const override { return 7; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    float m_penWidth;
    int m_dashStyle;
};

class CGOPathFilled : public CGOPathBase {
public:
    CGOPathFilled(const Gdiplus::GraphicsPath* path, Gdiplus::ARGB colour) : CGOPathBase(path, colour) {}
    int GetTypeId() const override { return 8; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};
