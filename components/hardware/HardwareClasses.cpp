#include "components/hardware/HardwareClasses.h"

#include "components/hardware/CInstComPortString.h"
#include "components/hardware/alarmbox/CInstEmacsys.h"
#include "components/hardware/alarmbox/CInstEmacsysGSM.h"
#include "components/hardware/hid/CInstHID.h"
#include "components/hardware/tessboard/CInstTessboard.h"
#include "components/hardware/tessboard/TessPeripherals.h"

namespace {

constexpr InstClassEntry kHardwareClasses[] = {
    {"CInstComPortString", &CreateInstOf<CInstComPortString>},
    {"CInstHID", &CreateInstOf<CInstHID>},
    {"CInstTessboard", &CreateInstOf<CInstTessboard>},
    {"CInstTess7SegLED", &CreateInstOf<CInstTess7SegLED>},
    {"CInstTessBuzzer", &CreateInstOf<CInstTessBuzzer>},
    {"CInstTessCapSense", &CreateInstOf<CInstTessCapSense>},
    {"CInstTess8x8LED", &CreateInstOf<CInstTess8x8LED>},
    {"CInstTessProximity", &CreateInstOf<CInstTessProximity>},
    {"CInstTessTempIR", &CreateInstOf<CInstTessTempIR>},
    {"CInstTessRelay", &CreateInstOf<CInstTessRelay>},
    {"CInstTessAccel", &CreateInstOf<CInstTessAccel>},
    {"CInstTessDigitalIO", &CreateInstOf<CInstTessDigitalIO>},
    {"CInstTessSpeakup", &CreateInstOf<CInstTessSpeakup>},
    {"CInstTessGyro", &CreateInstOf<CInstTessGyro>},
    {"CInstTessRFID", &CreateInstOf<CInstTessRFID>},
    {"CInstTessSegway", &CreateInstOf<CInstTessSegway>},
    {"CInstTessLEDStrip", &CreateInstOf<CInstTessLEDStrip>},
    {"CInstEmacsys", &CreateInstOf<CInstEmacsys>},
    {"CInstEmacsysGSM", &CreateInstOf<CInstEmacsysGSM>},
};

} // namespace

std::span<const InstClassEntry> GetHardwareClasses()
{
    return kHardwareClasses;
}
