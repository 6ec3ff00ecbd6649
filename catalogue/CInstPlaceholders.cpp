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
};

}  // namespace

std::span<const InstClassEntry> GetPlaceholderClasses()
{
    return kPlaceholders;
}
