#include "devices/DeviceClasses.h"

#include "devices/CInstMidiVstInput.h"
#include "devices/CInstMidiVstOutput.h"
#include "devices/CInstStreamVstInput.h"
#include "devices/CInstStreamVstOutput.h"

namespace {

constexpr InstClassEntry kDeviceClasses[] = {
    {"CInstStreamVstInput", &CreateInstOf<CInstStreamVstInput>},
    {"CInstStreamVstOutput", &CreateInstOf<CInstStreamVstOutput>},
    {"CInstMidiVstInput", &CreateInstOf<CInstMidiVstInput>},
    {"CInstMidiVstOutput", &CreateInstOf<CInstMidiVstOutput>},
};

} // namespace

std::span<const InstClassEntry> GetDeviceClasses()
{
    return kDeviceClasses;
}
