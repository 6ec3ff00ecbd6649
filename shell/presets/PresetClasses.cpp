#include "shell/presets/PresetClasses.h"

#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetFloatArray.h"
#include "shell/presets/CInstPresetManager.h"
#include "shell/presets/CInstPresetString.h"
#include "shell/presets/CInstVSTDelayCompensation.h"
#include "shell/presets/CInstVstHostInfo.h"

#include <new>

namespace {

template <class T>
CInst* Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new (std::nothrow) T(int(uint16_t(typeId)), synth, parent, int16_t(x), int16_t(y));
}

} // namespace

void RegisterPresetClasses(InstClassRegistrar registerClass)
{
    registerClass("CInstPresetFloat", &Create<CInstPresetFloat>);
    registerClass("CInstPresetManager", &Create<CInstPresetManager>);
    registerClass("CInstPresetFloatArray", &Create<CInstPresetFloatArray>);
    registerClass("CInstVSTDelayCompensation", &Create<CInstVSTDelayCompensation>);
    registerClass("CInstPresetString", &Create<CInstPresetString>);
    registerClass("CInstVstHostInfo", &Create<CInstVstHostInfo>);
}
