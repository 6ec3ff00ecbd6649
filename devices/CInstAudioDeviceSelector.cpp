/*
 * Gives the audio end points a shared single-choice device list, with bounds-checked lookup of the
 * selected device and the notifications that follow when a component leaves.
 */
#include "devices/CInstAudioDeviceSelector.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "engine/protocol/EngineServices.h"

#include <algorithm>

CInstAudioDeviceSelector::CInstAudioDeviceSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                   int16_t y)
    : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = true, .rowsOnLeft = false})
{
    m_outlineColour = 0xFF8080FF;
    m_selectedColour = 0xFF000080;
}

IAudioDevicePaths* CInstAudioDeviceSelector::Paths()
{
    IEngineServices* engine = Engine();
    return engine ? engine->GetAudioDevicePaths() : nullptr;
}

bool CInstAudioDeviceSelector::ClearSelection()
{
    if (GetSelectedIndex() == -1)
        return false;
    SetOptionSelected(-1);
    if (GetRunMode() != kRunModeExecutable && !GetDeviceSwitch())
        InvalidateOptions();
    return true;
}

int CInstAudioDeviceSelector::RowsBeside(int connectors, int extraRows)
{
    // With 8 connectors and a list that needs 4 rows plus 2 extra, the result is max(19, 6) = 19.
    // The base class is named explicitly because the ASIO output's GetRequiredRows calls this
    // method, and a virtual call would recurse without end.
    return std::max(2 * connectors + 3, CInstOptionSelector::GetRequiredRows() + extraRows);
}

int CInstAudioDeviceSelector::SelectedId(const std::vector<int>& ids) const
{
    const int row = GetSelectedIndex();
    // A row beyond the ids gives -1, the same answer as no selection.
    return row >= 0 && row < int(ids.size()) ? ids[size_t(row)] : -1;
}

void CInstAudioDeviceSelector::AfterLeaving(bool resetCpuMeter)
{
    IAudioDevicePaths* paths = Paths();
    if (!paths)
        return;
    if (resetCpuMeter)
        paths->ResetCpuMeter();
    paths->RefreshSampleRate();
    paths->NotifyAudioDevicesChanged();
}
