#pragma once
// The base of the audio device end points: a single-select option list of the installed
// drivers or devices whose rows start clear of the left-hand connectors, and the
// engine's device paths the selection works through. A selection that changes without
// the end point's own doing (the engine closed the device) is cleared here.
#include "components/shared/selector/CInstOptionSelector.h"
#include "engine/sound/IAudioDevicePaths.h"

#include <vector>

class CInstAudioDeviceSelector : public CInstOptionSelector {
public:
    CString GetEmptyText() override { return "<no devices>"; }

    // ---- The face: the selector's, and the control-panel button where there is one -------
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void SchematicMouseEvent(CMouseEvent* event) override;
    // The button's square relative to the position, in grid units; empty while there is
    // no button (no row selected, or an end point without one).
    Gdiplus::RectF PanelButtonBox();

protected:
    CInstAudioDeviceSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    // The engine's device paths; null without an engine or when it opens no devices.
    IAudioDevicePaths* Paths();
    bool IsRowInList(int row) const { return row >= 0 && row < int(m_options.size()); }
    // The selection becomes none; false when there was none. The face is redrawn unless
    // a device may be running (the device switch, or the standalone program).
    bool ClearSelection();
    // The selector's rows beside `connectors` channel connectors two rows apart.
    int RowsBeside(int connectors, int extraRows);
    // The device id of the selected row in ids (parallel to the rows); -1 without a
    // selection or for a row beyond the ids.
    int SelectedId(const std::vector<int>& ids) const;
    // The engine's last steps after an end point left it: the CPU meter reset when asked,
    // the rate refreshed, the device listeners told.
    void AfterLeaving(bool resetCpuMeter);

    // The ASIO end points carry the button; a press on it calls PressPanelButton.
    virtual bool HasPanelButton() const { return false; }
    virtual void PressPanelButton() {}
    // The driver's control panel, then the engine's rate follows the driver's.
    void ShowAsioControlPanel();

private:
    bool OnPanelButton(float x, float y);
};
