/*
 * Answers the value of the setting chosen in a list on the component's body. The base selector
 * holds the rows and the choice; this class supplies the row texts, fires the output after a
 * choice, and works out the value afresh each time the output is pulled.
 */
#include "components/logic/CInstXSettings.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/synth/AsioSizeOperations.h"

#include <algorithm>
#include <iterator>

namespace {

// Same order as kSettingTexts: Value compares the selected row index with these numbers directly.
enum Setting { kZoom, kSampleRate, kAsioPreferred, kAsioMinimum, kAsioMaximum, kAsioGranularity };

constexpr const char* kSettingTexts[] = {"Default Zoom Level",        "Sample Rate",
                                         "ASIO Frames Prefered Size", "ASIO Frames Min Size",
                                         "ASIO Frames Max Size",      "ASIO Frames Granularity"};
constexpr double kDefaultZoom = 8.0;

} // namespace

CInstXSettings::CInstXSettings(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = true, .rowsOnLeft = true})
{
    m_outlineColour = 0xFF80C080;
    m_selectedColour = 0xFF004000;
    m_options.assign(std::begin(kSettingTexts), std::end(kSettingTexts));
}

void CInstXSettings::SelectOption(int index, bool byUser)
{
    // The base call comes first, so whoever pulls the value in answer to the trigger gets the new
    // setting.
    CInstOptionSelector::SelectOption(index, byUser);
    if (CConnectorOut* out = GetOutput(0))
        out->L2R_TriggerId(NextTriggerId());
}

int CInstXSettings::GetRequiredRows()
{
    return std::max(2 * GetOutputCount() + 3, CInstOptionSelector::GetRequiredRows());
}

double CInstXSettings::Value()
{
    const int chosen = GetSelectedIndex();
    // The zoom is a constant and needs no engine; the ASIO sizes sit behind the engine check and
    // so read 0 without one.
    if (chosen == kZoom)
        return kDefaultZoom;
    IEngineServices* engine = Engine();
    if (!engine)
        return 0;
    switch (chosen) {
    case kSampleRate:
        return engine->GetSampleRate();
    case kAsioPreferred:
        return AsioSizes_Preferred();
    case kAsioMinimum:
        return AsioSizes_Minimum();
    case kAsioMaximum:
        return AsioSizes_Maximum();
    case kAsioGranularity:
        return AsioSizes_Granularity();
    default: // none chosen, or a stored index past the list
        return 0;
    }
}

float CInstXSettings::R2L_GetFloat(CallId, int16_t output)
{
    return output == 0 ? float(Value()) : 0.0f;
}

int CInstXSettings::R2L_GetInt(CallId, int16_t output)
{
    return output == 0 ? int(Value()) : 0;
}
