#pragma once
// Small items of the selection panel: an item that carries two ids for its owner, and
// the progress text, which shows a fraction as a percentage with a bar beneath it, or
// "---" while there is nothing to measure.
#include "components/gui/draw/CGraphicsObj.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <limits>

class CGOPanelItem : public CGraphicsObj {
public:
    using CGraphicsObj::CGraphicsObj;
    void SetIds(int32_t first, int32_t second)
    {
        m_firstId = first;
        m_secondId = second;
    }
    int32_t GetFirstId() const { return m_firstId; }
    int32_t GetSecondId() const { return m_secondId; }

private:
    int32_t m_firstId = 0;
    int32_t m_secondId = 0;
};

class CGOProgressText : public CGOPanelItem {
public:
    using CGOPanelItem::CGOPanelItem;
    // False when value equals the stored one. A negative value shows "---" with no bar
    // and marks the item invalid; any other is clamped to 0..1 and shown as "%.1f%%".
    bool SetProgress(float value);
    // The text centred in the rectangle and, while valid, the bar of the shown fraction
    // along its bottom.
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

    const CString& GetText() const { return m_text; }
    float GetFraction() const { return m_fraction; }
    bool IsValid() const { return m_valid; }

private:
    float m_value = std::numeric_limits<float>::quiet_NaN(); // the first value always counts as a change
    CString m_text = "---";
    float m_fraction = 0.0f;
    bool m_valid = false;
};

// The thin loading bar of the panes and the progress text: from (x, y), width times the
// fraction, 3 pixels high.
void DrawProgressBar(Gdiplus::Graphics* graphics, float x, float y, float width, float fraction);
