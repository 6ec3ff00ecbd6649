#include "catalogue/CInstPlaceholders.h"

namespace {

#if !CORVANE_X86_COMPONENTS
const InstClassEntry kPlaceholders[] = {
#if !CORVANE_X86_COMPONENTS
    {595, 0, &CreateInstOf<CInstGaussianBlur>},
#endif
#if !CORVANE_X86_COMPONENTS
    {596, 0, &CreateInstOf<CInstHaarFace>},
#endif
#if !CORVANE_X86_COMPONENTS
    {597, 0, &CreateInstOf<CInstCamShift>},
#endif
#if !CORVANE_X86_COMPONENTS
    {598, 0, &CreateInstOf<CInstColourDetect>},
#endif
#if !CORVANE_X86_COMPONENTS
    {599, 0, &CreateInstOf<CInstMotionDetect>},
#endif
#if !CORVANE_X86_COMPONENTS
    {600, 0, &CreateInstOf<CInstVideoSave>},
#endif
#if !CORVANE_X86_COMPONENTS
    {602, 0, &CreateInstOf<CInstVideoDelay>},
#endif
#if !CORVANE_X86_COMPONENTS
    {603, 0, &CreateInstOf<CInstVlcAudioStreamIn>},
#endif
#if !CORVANE_X86_COMPONENTS
    {648, 0, &CreateInstOf<CInstWebCam>},
#endif
#if !CORVANE_X86_COMPONENTS
    {649, 0, &CreateInstOf<CInstImShow>},
#endif
#if !CORVANE_X86_COMPONENTS
    {650, 0, &CreateInstOf<CInstCannyEdge>},
#endif
#if !CORVANE_X86_COMPONENTS
    {661, 0, &CreateInstOf<CInstVlcVideoStreamIn>},
#endif
#if !CORVANE_X86_COMPONENTS
    {1025, 0, &CreateInstOf<CInstMCDAQ1208FS>},
    {1031, 0, &CreateInstOf<CInstMCDAQ1608FS>},
    {1073, 0, &CreateInstOf<CInstMCDAQUSBTEMP>},
#endif
#if !CORVANE_X86_COMPONENTS
    {1037, 0, &CreateInstOf<CInstNetvoxUSB>},
    {1038, 0, &CreateInstOf<CInstNetvoxPowerOutlet>},
    {1039, 0, &CreateInstOf<CInstNetvoxTempSensor>},
    {1040, 0, &CreateInstOf<CInstNetvoxAlarmSecurity>},
    {1041, 0, &CreateInstOf<CInstNetvoxLightSensor>},
#endif
};
#endif

}  // namespace

std::span<const InstClassEntry> GetPlaceholderClasses()
{
#if CORVANE_X86_COMPONENTS
    // Every type has its working class in this tree.
    return {};
#else
    return kPlaceholders;
#endif
}
