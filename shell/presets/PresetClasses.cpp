/*
 * Ties type ids to the functions that create the preset, latency and host-information components,
 * and hands out a view of that table.
 */
#include "shell/presets/PresetClasses.h"

#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetFloatArray.h"
#include "shell/presets/CInstPresetFromPlainText.h"
#include "shell/presets/CInstPresetLoad.h"
#include "shell/presets/CInstPresetManager.h"
#include "shell/presets/CInstPresetSave.h"
#include "shell/presets/CInstPresetShowOrder.h"
#include "shell/presets/CInstPresetString.h"
#include "shell/presets/CInstPresetToPlainText.h"
#include "shell/presets/CInstVSTDelayCompensation.h"
#include "shell/presets/CInstVstHostInfo.h"

namespace {

// A new component needs its header above and a row here; giving an id to another class would make
// the factory create the wrong component.
constexpr InstClassEntry kPresetClasses[] = {
    {189, 0, &CreateInstOf<CInstPresetFloat>},
    {190, 0, &CreateInstOf<CInstPresetManager>},
    {409, 0, &CreateInstOf<CInstPresetFloatArray>},
    {453, 0, &CreateInstOf<CInstVSTDelayCompensation>},
    {536, 0, &CreateInstOf<CInstPresetString>},
    {1117, 0, &CreateInstOf<CInstVstHostInfo>},
    {1159, 0, &CreateInstOf<CInstPresetFromPlainText>},
    {1160, 0, &CreateInstOf<CInstPresetToPlainText>},
    {1161, 0, &CreateInstOf<CInstPresetShowOrder>},
    {1163, 0, &CreateInstOf<CInstPresetLoad>},
    {1164, 0, &CreateInstOf<CInstPresetSave>},
};

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const InstClassEntry> GetPresetClasses()
{
    return kPresetClasses;
}
