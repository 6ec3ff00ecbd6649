#pragma once
// The connector editor's buttons: one connector shown by its type's glyphs, and the add,
// remove, rename, move-up and move-down buttons, each a button carrying one drawn icon
// that it lays out centred in itself.
#include "components/gui/draw/CGOButton.h"
#include "components/gui/draw/CGOConnectorIcons.h"

#include <memory>

class CGOIOModifierConnectorBtn : public CGOButton {
public:
    CGOIOModifierConnectorBtn(int connectorType, const Gdiplus::RectF& rect, bool visible);
    int GetTypeId() const override { return 51; }
    // The icon takes the rectangle less the inset on every side.
    void SetRect(const Gdiplus::RectF& rect) override;
    // The icon, fainter and greyer the less the button is engaged.
    void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

    const CGOConnectorIcon& GetIcon() const { return m_icon; }
    int GetConnectorType() const { return m_icon.GetConnectorType(); }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    CGOConnectorIcon m_icon;
    int m_value = 0;
};

// A button whose icon keeps an aspect ratio (width / height) and, with the background
// shown, a share of the button less the inset; outlined darker when pressed or checked,
// translucent when disabled.
class CGOIOModifierIconBtn : public CGOButton {
public:
    void SetRect(const Gdiplus::RectF& rect) override;
    void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

    const CGraphicsObj& GetIcon() const { return *m_icon; }

protected:
    CGOIOModifierIconBtn(const Gdiplus::RectF& rect, bool visible, std::unique_ptr<CGraphicsObj> icon,
                         float aspect, float share);
    // The state's alpha (0x96 when disabled, else 0xFF) on an opaque colour.
    Gdiplus::ARGB WithStateAlpha(Gdiplus::ARGB colour) const;
    CGraphicsObj& Icon() { return *m_icon; }

private:
    std::unique_ptr<CGraphicsObj> m_icon;
    float m_aspect;
    float m_share;
};

class CGOIOModifierAddBtn : public CGOIOModifierIconBtn {
public:
    CGOIOModifierAddBtn(const Gdiplus::RectF& rect, bool visible);
    int GetTypeId() const override { return 52; }
};

class CGOIOModifierRemoveBtn : public CGOIOModifierIconBtn {
public:
    CGOIOModifierRemoveBtn(const Gdiplus::RectF& rect, bool visible);
    int GetTypeId() const override { return 53; }
};

class CGOIOModifierRenameBtn : public CGOIOModifierIconBtn {
public:
    CGOIOModifierRenameBtn(const Gdiplus::RectF& rect, bool visible);
    int GetTypeId() const override { return 54; }
};

// Move up and move down differ only in the triangle's direction and their type ids.
class CGOIOModifierMoveBtn : public CGOIOModifierIconBtn {
public:
    void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

protected:
    CGOIOModifierMoveBtn(const Gdiplus::RectF& rect, bool visible, bool down);
};

class CGOIOModifierMoveUpBtn : public CGOIOModifierMoveBtn {
public:
    CGOIOModifierMoveUpBtn(const Gdiplus::RectF& rect, bool visible) : CGOIOModifierMoveBtn(rect, visible, false) {}
    int GetTypeId() const override { return 55; }
};

class CGOIOModifierMoveDownBtn : public CGOIOModifierMoveBtn {
public:
    CGOIOModifierMoveDownBtn(const Gdiplus::RectF& rect, bool visible) : CGOIOModifierMoveBtn(rect, visible, true) {}
    int GetTypeId() const override { return 56; }
};
