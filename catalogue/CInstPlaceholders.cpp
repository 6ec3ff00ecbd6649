#include "catalogue/CInstPlaceholders.h"

namespace {

const InstClassEntry kPlaceholders[] = {
    {"CInstGaussianBlur", &CreateInstOf<CInstGaussianBlur>},
    {"CInstHaarFace", &CreateInstOf<CInstHaarFace>},
    {"CInstCamShift", &CreateInstOf<CInstCamShift>},
    {"CInstColourDetect", &CreateInstOf<CInstColourDetect>},
    {"CInstMotionDetect", &CreateInstOf<CInstMotionDetect>},
    {"CInstVideoSave", &CreateInstOf<CInstVideoSave>},
    {"CInstVideoDelay", &CreateInstOf<CInstVideoDelay>},
    {"CInstVlcAudioStreamIn", &CreateInstOf<CInstVlcAudioStreamIn>},
    {"CInstWebCam", &CreateInstOf<CInstWebCam>},
    {"CInstImShow", &CreateInstOf<CInstImShow>},
    {"CInstCannyEdge", &CreateInstOf<CInstCannyEdge>},
    {"CInstVlcVideoStreamIn", &CreateInstOf<CInstVlcVideoStreamIn>},
    {"CInstMCDAQ1208FS", &CreateInstOf<CInstMCDAQ1208FS>},
    {"CInstMCDAQ1608FS", &CreateInstOf<CInstMCDAQ1608FS>},
    {"CInstMCDAQUSBTEMP", &CreateInstOf<CInstMCDAQUSBTEMP>},
    {"CInstNetvoxUSB", &CreateInstOf<CInstNetvoxUSB>},
    {"CInstNetvoxPowerOutlet", &CreateInstOf<CInstNetvoxPowerOutlet>},
    {"CInstNetvoxTempSensor", &CreateInstOf<CInstNetvoxTempSensor>},
    {"CInstNetvoxAlarmSecurity", &CreateInstOf<CInstNetvoxAlarmSecurity>},
    {"CInstNetvoxLightSensor", &CreateInstOf<CInstNetvoxLightSensor>},
};

}  // namespace

std::span<const InstClassEntry> GetPlaceholderClasses()
{
    return kPlaceholders;
}
