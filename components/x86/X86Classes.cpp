#include "components/x86/X86Classes.h"

#include "catalogue/CInstPlaceholders.h"
#include "components/x86/daq/CInstMCDAQ.h"
#include "components/x86/video/CInstVlcAudioStreamIn.h"
#include "components/x86/video/CInstVlcVideoStreamIn.h"
#include "components/x86/zigbee/CInstNetvoxUSB.h"
#include "components/x86/vision/CInstCamShift.h"
#include "components/x86/vision/CInstCannyEdge.h"
#include "components/x86/vision/CInstColourDetect.h"
#include "components/x86/vision/CInstGaussianBlur.h"
#include "components/x86/vision/CInstHaarFace.h"
#include "components/x86/vision/CInstImShow.h"
#include "components/x86/vision/CInstMotionDetect.h"
#include "components/x86/vision/CInstWebCam.h"
#include "components/x86/video/CInstVideoDelay.h"
#include "components/x86/video/CInstVideoSave.h"

namespace {

// A type whose working class has not joined yet is served by its placeholder, which
// keeps a schematic holding it loadable; each working class takes its row's place.
constexpr InstClassEntry kX86Classes[] = {
    // vision
    {595, 0, &CreateInstOf<CInstGaussianBlur>},
    {596, 0, &CreateInstOf<CInstHaarFace>},
    {597, 0, &CreateInstOf<CInstCamShift>},
    {598, 0, &CreateInstOf<CInstColourDetect>},
    {599, 0, &CreateInstOf<CInstMotionDetect>},
    {648, 0, &CreateInstOf<CInstWebCam>},
    {649, 0, &CreateInstOf<CInstImShow>},
    {650, 0, &CreateInstOf<CInstCannyEdge>},
    // video and VLC stream inputs
    {600, 0, &CreateInstOf<CInstVideoSave>},
    {602, 0, &CreateInstOf<CInstVideoDelay>},
    {603, 0, &CreateInstOf<CInstVlcAudioStreamIn>},
    {661, 0, &CreateInstOf<CInstVlcVideoStreamIn>},
    // DAQ boards
    {1025, 0, &CreateInstOf<CInstMCDAQ1208FS>},
    {1031, 0, &CreateInstOf<CInstMCDAQ1608FS>},
    {1073, 0, &CreateInstOf<CInstMCDAQUSBTEMP>},
    // ZigBee devices
    {1037, 0, &CreateInstOf<CInstNetvoxUSB>},
    {1038, 0, &CreateInstOf<CInstNetvoxPowerOutlet>},
    {1039, 0, &CreateInstOf<CInstNetvoxTempSensor>},
    {1040, 0, &CreateInstOf<CInstNetvoxAlarmSecurity>},
    {1041, 0, &CreateInstOf<CInstNetvoxLightSensor>},
};

}  // namespace

std::span<const InstClassEntry> GetX86Classes()
{
    return kX86Classes;
}
