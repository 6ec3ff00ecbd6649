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

constexpr InstClassEntry kPresetClasses[] = {
    {"CInstPresetFloat", &CreateInstOf<CInstPresetFloat>},
    {"CInstPresetManager", &CreateInstOf<CInstPresetManager>},
    {"CInstPresetFloatArray", &CreateInstOf<CInstPresetFloatArray>},
    {"CInstVSTDelayCompensation", &CreateInstOf<CInstVSTDelayCompensation>},
    {"CInstPresetString", &CreateInstOf<CInstPresetString>},
    {"CInstVstHostInfo", &CreateInstOf<CInstVstHostInfo>},
    {"CInstPresetFromPlainText", &CreateInstOf<CInstPresetFromPlainText>},
    {"CInstPresetToPlainText", &CreateInstOf<CInstPresetToPlainText>},
    {"CInstPresetShowOrder", &CreateInstOf<CInstPresetShowOrder>},
    {"CInstPresetLoad", &CreateInstOf<CInstPresetLoad>},
    {"CInstPresetSave", &CreateInstOf<CInstPresetSave>},
};

} // namespace

std::span<const InstClassEntry> GetPresetClasses()
{
    return kPresetClasses;
}
