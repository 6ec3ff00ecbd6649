#pragma once
// A button of the tag bar and the filter pane: a caption over the button's background.
// The caption "---" marks a separator in the tag bar.
#include "components/gui/draw/CGOButton.h"
#include "platform/mfc/CString.h"

class CToolboxTagButton : public CGOButton {
public:
    CToolboxTagButton(const CString& caption, const Gdiplus::RectF& rect = Gdiplus::RectF(), bool visible = true)
        : CGOButton(rect, visible), m_caption(caption)
    {
    }
    const CString& GetCaption() const { return m_caption; }
    bool IsSeparator() const { return m_caption == "---"; }
    // The caption left-aligned and centred vertically; a separator draws a line instead.
    void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    CString m_caption;
};
