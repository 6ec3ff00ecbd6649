#include "devices/DeviceClasses.h"

#include "devices/CInstMidiVstInput.h"
#include "devices/CInstMidiVstOutput.h"
#include "devices/CInstStreamVstInput.h"
#include "devices/CInstStreamVstOutput.h"

namespace {

template <class T>
CInst* Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

struct DeviceClass {
    const char* name;
    CInst* (*create)(int32_t, CSynth*, CInstCustom*, int32_t, int32_t);
};

constexpr DeviceClass kClasses[] = {
    {"CInstStreamVstInput", &Create<CInstStreamVstInput>},
    {"CInstStreamVstOutput", &Create<CInstStreamVstOutput>},
    {"CInstMidiVstInput", &Create<CInstMidiVstInput>},
    {"CInstMidiVstOutput", &Create<CInstMidiVstOutput>},
};

} // namespace

void RegisterDeviceClasses(InstClassRegistrar registerClass)
{
    for (const DeviceClass& entry : kClasses)
        registerClass(entry.name, entry.create);
}
