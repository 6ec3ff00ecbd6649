#include "devices/DeviceClasses.h"

#include "devices/CInstAudioDeviceLists.h"
#include "devices/CInstAudioDeviceTriggers.h"
#include "devices/CInstMidiDeviceLists.h"
#include "devices/CInstMidiMessages.h"
#include "devices/CInstMidiValues.h"
#include "devices/CInstMidiPorts.h"
#include "devices/CInstMidiSelect.h"
#include "devices/CInstMidiSelectors.h"
#include "devices/CInstMidiVstInput.h"
#include "devices/CInstMidiVstOutput.h"
#include "devices/CInstStreamAsioIn.h"
#include "devices/CInstStreamAsioOut.h"
#include "devices/CInstStreamDirectSoundIn.h"
#include "devices/CInstStreamDirectSoundOut.h"
#include "devices/CInstStreamFruityIn.h"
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
    {"CInstMidiCC", &CreateInstOf<CInstMidiCC>},
    {"CInstMidiAftertouch", &CreateInstOf<CInstMidiAftertouch>},
    {"CInstMidiPitchBend", &CreateInstOf<CInstMidiPitchBend>},
    {"CInstMidiToInt", &CreateInstOf<CInstMidiToInt>},
    {"CInstMidiMono", &CreateInstOf<CInstMidiMono>},
    {"CInstMidiSysexToString", &CreateInstOf<CInstMidiSysexToString>},
    {"CInstMidiChannelFilter", &CreateInstOf<CInstMidiChannelFilter>},
    {"CInstMidiNoteEqual", &CreateInstOf<CInstMidiNoteEqual>},
    {"CInstMidiEvent", &CreateInstOf<CInstMidiEvent>},
    {"CInstMidiNoteEvent", &CreateInstOf<CInstMidiNoteEvent>},
    {"CInstMidiStringToSysex", &CreateInstOf<CInstMidiStringToSysex>},
    {"CInstMidiBuffer", &CreateInstOf<CInstMidiBuffer>},
    {"CInstMidiInputSelector", &CreateInstOf<CInstMidiInputSelector>},
    {"CInstMidiOutputSelector", &CreateInstOf<CInstMidiOutputSelector>},
    {"CInstStreamFruityIn", &CreateInstOf<CInstStreamFruityIn>},
    {"CInstStreamAsioIn", &CreateInstOf<CInstStreamAsioIn>},
    {"CInstStreamAsioOut", &CreateInstOf<CInstStreamAsioOut>},
    {"CInstStreamDirectSoundIn", &CreateInstOf<CInstStreamDirectSoundIn>},
    {"CInstStreamDirectSoundOut", &CreateInstOf<CInstStreamDirectSoundOut>},
    {"CInstAudioDevices", &CreateInstOf<CInstAudioDevices>},
    {"CInstAudioSelect", &CreateInstOf<CInstAudioSelect>},
    {"CInstAudioInOuts", &CreateInstOf<CInstAudioInOuts>},
    {"CInstDSInDevices", &CreateInstOf<CInstDSInDevices>},
    {"CInstDSInSelect", &CreateInstOf<CInstDSInSelect>},
    {"CInstASIOPanel", &CreateInstOf<CInstASIOPanel>},
    {"CInstClearAudio", &CreateInstOf<CInstClearAudio>},
};

} // namespace

std::span<const InstClassEntry> GetDeviceClasses()
{
    return kDeviceClasses;
}
