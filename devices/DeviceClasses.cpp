#include "devices/DeviceClasses.h"

#include "devices/CInstMidiDeviceLists.h"
#include "devices/CInstMidiPorts.h"
#include "devices/CInstMidiSelect.h"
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
    {"CInstMidiInSelect", &CreateInstOf<CInstMidiInSelect>},
    {"CInstMidiOutSelect", &CreateInstOf<CInstMidiOutSelect>},
    {"CInstMidiInDevices", &CreateInstOf<CInstMidiInDevices>},
    {"CInstMidiOutDevices", &CreateInstOf<CInstMidiOutDevices>},
    {"CInstMidiPort", &CreateInstOf<CInstMidiPort>},
    {"CInstMidiSetPort", &CreateInstOf<CInstMidiSetPort>},
    {"CInstMidiFilterPort", &CreateInstOf<CInstMidiFilterPort>},
};

} // namespace

std::span<const InstClassEntry> GetDeviceClasses()
{
    return kDeviceClasses;
}
