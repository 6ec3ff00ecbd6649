#pragma once
// The strip under the schematic window: the two status texts it hands to its frame, a
// progress text, and a zoom slider that follows the shown module's zoom on a logarithmic
// scale (zoom 1 at the left end, 200 at the right). Its items are laid out from the right.
#include "editor/StatusTextsRecord.h"
#include "platform/mfc/CString.h"
#include "platform/window/CWnd.h"

class CSchematicModifier;

class CEditorStatusBar : public CWnd {
public:
    static constexpr float kSliderWidth = 120;
    static constexpr float kSliderHeight = 14;
    static constexpr float kProgressWidth = 50;
    static constexpr float kGap = 10;

    // An item's place in the bar; shown or not.
    struct Item {
        bool shown = true;
        Gdiplus::RectF rect;
    };
    CEditorStatusBar() = default;
    ~CEditorStatusBar() override;

    void Attach(CSchematicModifier* modifier);
    CSchematicModifier* GetModifier() const { return m_pModifier; }
    void Layout();
    // The slider's position for the zoom, ln(1 + 99 (z - 1) / 199) / ln(100) within 0..1.
    void ShowZoom(float zoom);
    static float SliderPositionFor(float zoom);
    // Sends the texts to the frame the bar is in (a StatusTextsRecord), when there is one.
    void NotifyStatusTexts(const CString& first, const CString& second);
    // A negative fraction shows "---".
    void SetProgress(float fraction);

    float GetSliderPosition() const { return m_sliderPosition; }
    const Item& Main() const { return m_main; }
    const Item& Progress() const { return m_progress; }
    const Item& Zoom() const { return m_zoom; }
    bool IsDetached() const { return m_bDetached; }
    CString GetProgressText() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();

    CSchematicModifier* m_pModifier = nullptr;
    Item m_main;
    Item m_progress;
    Item m_zoom;
    float m_sliderPosition = 0;
    float m_progressFraction = -1;
    bool m_bDetached = true;
};
