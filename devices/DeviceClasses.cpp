/*
 * Lists the MIDI, ASIO, DirectSound and plug-in host components in one constant table that pairs a
 * type id with the function creating the class. GetDeviceClasses hands the table out as a span,
 * and nothing here changes it at run time.
 */
#include "devices/DeviceClasses.h"

#include "devices/audio/CInstAudioDeviceLists.h"
#include "devices/audio/CInstAudioDeviceTriggers.h"
#include "devices/midi/CInstMidiDeviceLists.h"
#include "devices/midi/CInstMidiMessages.h"
#include "devices/midi/CInstMidiValues.h"
#include "devices/midi/CInstMidiPorts.h"
#include "devices/midi/CInstMidiSelect.h"
#include "devices/midi/CInstMidiSelectors.h"
#include "devices/host/CInstMidiVstInput.h"
#include "devices/host/CInstMidiVstOutput.h"
#include "devices/audio/CInstStreamAsioIn.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "devices/host/CInstStreamFruityIn.h"
#include "devices/host/CInstStreamVstInput.h"
#include "devices/host/CInstStreamVstOutput.h"

namespace {

// A row binds its id to one instance of the CreateInstOf template, so a class must be complete
// here, which is why its header is included above. The ids are unique but not sorted (6 follows
// 332, and 517 follows 518), so a lookup must not rely on their order. Changing an id changes
// which class is created for it.
constexpr InstClassEntry kDeviceClasses[] = {
    {207, 0, &CreateInstOf<CInstStreamVstInput>},
    {332, 0, &CreateInstOf<CInstStreamVstOutput>},
    {6, 0, &CreateInstOf<CInstMidiVstInput>},
    {331, 0, &CreateInstOf<CInstMidiVstOutput>},
    {512, 0, &CreateInstOf<CInstMidiInSelect>},
    {513, 0, &CreateInstOf<CInstMidiOutSelect>},
    {514, 0, &CreateInstOf<CInstMidiInDevices>},
    {515, 0, &CreateInstOf<CInstMidiOutDevices>},
    {516, 0, &CreateInstOf<CInstMidiPort>},
    {518, 0, &CreateInstOf<CInstMidiSetPort>},
    {517, 0, &CreateInstOf<CInstMidiFilterPort>},
    {166, 0, &CreateInstOf<CInstMidiCC>},
    {234, 0, &CreateInstOf<CInstMidiAftertouch>},
    {228, 0, &CreateInstOf<CInstMidiPitchBend>},
    {235, 0, &CreateInstOf<CInstMidiToInt>},
    {239, 0, &CreateInstOf<CInstMidiMono>},
    {505, 0, &CreateInstOf<CInstMidiSysexToString>},
    {367, 0, &CreateInstOf<CInstMidiChannelFilter>},
    {212, 0, &CreateInstOf<CInstMidiNoteEqual>},
    {199, 0, &CreateInstOf<CInstMidiEvent>},
    {263, 0, &CreateInstOf<CInstMidiNoteEvent>},
    {506, 0, &CreateInstOf<CInstMidiStringToSysex>},
    {339, 0, &CreateInstOf<CInstMidiBuffer>},
    {144, 0, &CreateInstOf<CInstMidiInputSelector>},
    {330, 0, &CreateInstOf<CInstMidiOutputSelector>},
    {500, 0, &CreateInstOf<CInstStreamFruityIn>},
    {158, 0, &CreateInstOf<CInstStreamAsioIn>},
    {160, 0, &CreateInstOf<CInstStreamAsioOut>},
    {552, 0, &CreateInstOf<CInstStreamDirectSoundIn>},
    {169, 0, &CreateInstOf<CInstStreamDirectSoundOut>},
    {545, 0, &CreateInstOf<CInstAudioDevices>},
    {546, 0, &CreateInstOf<CInstAudioSelect>},
    {1162, 0, &CreateInstOf<CInstAudioInOuts>},
    {1061, 0, &CreateInstOf<CInstDSInDevices>},
    {1062, 0, &CreateInstOf<CInstDSInSelect>},
    {1004, 0, &CreateInstOf<CInstASIOPanel>},
    {501, 0, &CreateInstOf<CInstClearAudio>},
};

} // namespace

std::span<const InstClassEntry> GetDeviceClasses()
{
    // The span refers to the static array without copying it, so it stays valid for the whole run.
    // Its length comes from the array type, and a new row needs no count to be updated.
    return kDeviceClasses;
}
