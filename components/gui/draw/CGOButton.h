#pragma once
// A button drawn as a graphics object: hover, checked, pressed and disabled states, an
// optional translucent background and an inset for its icon. The toolbox's rows and
// buttons and the connector editor's buttons build on it; each subclass lays out its
// icon in SetRect and draws it in DrawForeground.
#include "components/gui/draw/CGraphicsObj.h"

class CGOButton : public CGraphicsObj {
public:
    CGOButton(const Gdiplus::RectF& rect, bool visible);

    int GetTypeId() const override { return 0; }
    // The background when shown, then the foreground.
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

    // Each setter answers whether the value changed.
    virtual bool SetHover(bool on);
    virtual bool IsHover() const { return m_hover; }
    virtual bool SetChecked(bool on);
    virtual bool IsChecked() const { return m_checked; }
    virtual bool SetPressed(bool on);
    virtual bool IsPressed() const { return m_pressed; }
    virtual bool SetDisabled(bool on);
    virtual bool IsDisabled() const { return m_disabled; }
    // A change lays the button out again with its current rectangle, since the icon's
    // room depends on whether the background is shown.
    virtual bool SetShowBackground(bool on);
    virtual bool IsShowBackground() const { return m_showBackground; }
    // Nothing while hover, checked and pressed are all off; else a white fill and a black
    // outline whose alphas grow with the states.
    virtual void DrawBackground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset);
    virtual void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset);

    float GetInset() const { return m_inset; }

protected:
    bool m_hover = false;
    bool m_checked = false;
    bool m_pressed = false;
    bool m_disabled = false;
    bool m_showBackground = true;
    float m_inset = 1.0f;
};

// Rounds halves away from zero, as every layout of the buttons and rows does.
inline float RoundHalfAway(float value)
{
    return value < 0 ? -float(int(-value + 0.5f)) : float(int(value + 0.5f));
}
