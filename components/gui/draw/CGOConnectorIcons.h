#pragma once
// The icons of the connector editor's buttons: a connector type's glyphs, and the drawn
// plus, cross, letter N and triangles for add, remove, rename and move. The base colour
// is each icon's outline.
#include "components/gui/draw/CGraphicsObj.h"
#include "platform/gdiplus/Image.h"

#include <memory>

// An icon with a fill inside its outline, left out while the fill's alpha is 0.
class CGOFilledIcon : public CGraphicsObj {
public:
    bool SetFill(Gdiplus::ARGB fill);
    Gdiplus::ARGB GetFill() const { return m_fill; }

protected:
    using CGraphicsObj::CGraphicsObj;

private:
    Gdiplus::ARGB m_fill = 0x00FFFFFF;
};

// A connector type's glyphs, rendered once into a bitmap of the icon's pixel size and
// drawn with an opacity and a grey amount.
class CGOConnectorIcon : public CGraphicsObj {
public:
    CGOConnectorIcon(int type, const Gdiplus::RectF& rect, bool visible);
    int GetTypeId() const override { return 49; }
    // Nothing when the type has no catalogue entry.
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

    int GetConnectorType() const { return m_type; }
    void SetOpacity(float opacity, float grey);
    float GetOpacity() const { return m_opacity; }
    float GetGrey() const { return m_grey; }
    // The cached rendering; made again only when the pixel size changes.
    const Gdiplus::Bitmap* GetBitmap() const { return m_bitmap.get(); }

private:
    int m_type;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    float m_opacity = 1.0f;
    float m_grey = 0.0f;
};

class CGOAddConnectorIcon : public CGraphicsObj {
public:
    CGOAddConnectorIcon(const Gdiplus::RectF& rect, Gdiplus::ARGB outline) : CGraphicsObj(rect, outline) {}
    int GetTypeId() const override { return 59; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

class CGORemoveConnectorIcon : public CGraphicsObj {
public:
    CGORemoveConnectorIcon(const Gdiplus::RectF& rect, Gdiplus::ARGB outline) : CGraphicsObj(rect, outline) {}
    int GetTypeId() const override { return 60; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

class CGORenameConnectorIcon : public CGraphicsObj {
public:
    CGORenameConnectorIcon(const Gdiplus::RectF& rect, Gdiplus::ARGB outline) : CGraphicsObj(rect, outline) {}
    int GetTypeId() const override { return 58; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

// A triangle pointing up, or down.
class CGOMoveConnectorIcon : public CGOFilledIcon {
public:
    CGOMoveConnectorIcon(const Gdiplus::RectF& rect, Gdiplus::ARGB outline, bool down)
        : CGOFilledIcon(rect, outline), m_down(down ? 1 : 0)
    {
    }
    int GetTypeId() const override { return 57; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

    bool IsDown() const { return m_down != 0; }

private:
    int m_down;
};
