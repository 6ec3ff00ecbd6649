#include "catalogue/CInstPlaceholders.h"

#include "catalogue/ComponentFactory.h"

void RegisterPlaceholderClasses()
{
    RegisterInstClass("CInstGaussianBlur", &CreateInstOf<CInstGaussianBlur>);
    RegisterInstClass("CInstHaarFace", &CreateInstOf<CInstHaarFace>);
    RegisterInstClass("CInstCamShift", &CreateInstOf<CInstCamShift>);
    RegisterInstClass("CInstColourDetect", &CreateInstOf<CInstColourDetect>);
    RegisterInstClass("CInstMotionDetect", &CreateInstOf<CInstMotionDetect>);
    RegisterInstClass("CInstVideoSave", &CreateInstOf<CInstVideoSave>);
    RegisterInstClass("CInstVideoDelay", &CreateInstOf<CInstVideoDelay>);
    RegisterInstClass("CInstVlcAudioStreamIn", &CreateInstOf<CInstVlcAudioStreamIn>);
    RegisterInstClass("CInstWebCam", &CreateInstOf<CInstWebCam>);
    RegisterInstClass("CInstImShow", &CreateInstOf<CInstImShow>);
    RegisterInstClass("CInstCannyEdge", &CreateInstOf<CInstCannyEdge>);
    RegisterInstClass("CInstVlcVideoStreamIn", &CreateInstOf<CInstVlcVideoStreamIn>);
}
