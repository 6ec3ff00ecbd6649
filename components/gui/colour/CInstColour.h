#pragma once
// A colour constant: a swatch on the component's body shows it and output 0 hands it on.
// A press on the swatch opens the colour dialog; a confirmed colour becomes the state
// (opaque) and fires output 0.
#include "components/gui/controls/CInstProperty.h"
#include "components/gui/colour/ColourDialogSession.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/gdiplus/Gdiplus.h"

class CInstColour : public CInstProperty {
public:
    using CInstProperty::CInstProperty;
    ~CInstColour() override;

    // Files from this version keep the properties part before the colour.
    static constexpr int16_t kPropertiesVersion = 59;
    // Files from this version until the properties part keep a has-relink byte and the
    // relink record after the colour; older ones only the flag before it.
    static constexpr int16_t kRelinkRecordVersion = 54;

    // Older forms: the flag, the colour, then (from the relink-record version) the
    // has-relink byte and the record. A short record fails with the archive's error and
    // changes nothing.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    // Always the current form: the properties part, then alpha, red, green, blue.
    void SaveBin(CArchive& ar) override;

    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    // The point in grid units of the view; the swatch is 1.25 <= x < 3.75, 2 <= y < 4 of
    // the component.
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    // A left press opens the dialog (on our UI thread, one at a time).
    void SchematicMouseEvent(CMouseEvent* event) override;
    // A CColorEditStateData; other records are ignored.
    void SetData(CStateData* state) override;
    CStateData* GetData() override;
    void OnRemove() override;
    // The properties panel chose a colour: taken once per call id and sent on with it.
    void PropertyChanged(CallId id, uint8_t) override;

    Gdiplus::ARGB GetColour() const { return m_colour; }
    bool IsDialogOpen() const { return m_dialog.IsOpen(); }

protected:
    uint16_t GetPropertiesResourceId() const override { return 4001; } // "ColourControl"

private:
    void Answered(std::optional<COLORREF> colour);

    Gdiplus::ARGB m_colour = 0xFF000000;
    CallId m_lastCallId = 0;
    PanelHitInfo m_hit;
    ColourDialogSession m_dialog;
};
