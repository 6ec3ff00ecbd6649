#include "components/hardware/HardwareClasses.h"

#include "components/hardware/CInstComPortString.h"
#include "components/hardware/dmx/CInstDMX.h"
#include "components/hardware/alarmbox/CInstEmacsys.h"
#include "components/hardware/alarmbox/CInstEmacsysGSM.h"
#include "components/hardware/hid/CInstHID.h"
#include "components/hardware/gamepad/CInstDirectInputJoystick.h"
#include "components/hardware/gamepad/CInstDirectInputJoystickList.h"
#include "components/hardware/gamepad/CInstXBox360.h"
#include "components/hardware/wii/CInstWiiNunchuck.h"
#include "components/hardware/wii/CInstWiimote.h"
#include "components/hardware/wii/CInstWiimoteIR.h"
#include "components/hardware/phidgets/CInstPhidgets8_8_8LCD.h"
#include "components/hardware/phidgets/CInstPhidgetsIR.h"
#include "components/hardware/phidgets/CInstPhidgetsIfKit.h"
#include "components/hardware/phidgets/CInstPhidgetsMotion.h"
#include "components/hardware/phidgets/CInstPhidgetsOutputs.h"
#include "components/hardware/phidgets/CInstPhidgetsRFID.h"
#include "components/hardware/phidgets/CInstPhidgetsSensors.h"
#include "components/hardware/phidgets/CInstPhidgetsSpatial.h"
#include "components/hardware/labjack/CInstLabJack.h"
#include "components/hardware/owl/CInstOWL.h"
#include "components/hardware/tessboard/CInstTessboard.h"
#include "components/hardware/tessboard/TessPeripherals.h"
#include "components/hardware/ximea/CInstXimea.h"

namespace {

constexpr InstClassEntry kHardwareClasses[] = {
    {"CInstComPortString", &CreateInstOf<CInstComPortString>},
    {"CInstDMX", &CreateInstOf<CInstDMX>},
    {"CInstHID", &CreateInstOf<CInstHID>},
    {"CInstLabJack", &CreateInstOf<CInstLabJack>},
    {"CInstLabJackLV", &CreateInstOf<CInstLabJackLV>},
    {"CInstOWL", &CreateInstOf<CInstOWL>},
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
    {"CInstPhidgets0_0_4", &CreateInstOf<CInstPhidgets0_0_4>},
    {"CInstPhidgets0_0_8", &CreateInstOf<CInstPhidgets0_0_8>},
    {"CInstPhidgets0_16_16", &CreateInstOf<CInstPhidgets0_16_16>},
    {"CInstPhidgets2_2_2", &CreateInstOf<CInstPhidgets2_2_2>},
    {"CInstPhidgets8_8_8", &CreateInstOf<CInstPhidgets8_8_8>},
    {"CInstPhidgetsTouch", &CreateInstOf<CInstPhidgetsTouch>},
    {"CInstPhidgets8_8_8LCD", &CreateInstOf<CInstPhidgets8_8_8LCD>},
    {"CInstPhidgetsSpatial", &CreateInstOf<CInstPhidgetsSpatial>},
    {"CInstPhidgetsIR", &CreateInstOf<CInstPhidgetsIR>},
    {"CInstPhidgetsRFID", &CreateInstOf<CInstPhidgetsRFID>},
    {"CInstPhidgetsAnalog", &CreateInstOf<CInstPhidgetsAnalog>},
    {"CInstPhidgetsLED", &CreateInstOf<CInstPhidgetsLED>},
    {"CInstPhidgetsAccel", &CreateInstOf<CInstPhidgetsAccel>},
    {"CInstPhidgetsBridge", &CreateInstOf<CInstPhidgetsBridge>},
    {"CInstPhidgetsFreqCtr", &CreateInstOf<CInstPhidgetsFreqCtr>},
    {"CInstPhidgetsGPS", &CreateInstOf<CInstPhidgetsGPS>},
    {"CInstPhidgetsTemp", &CreateInstOf<CInstPhidgetsTemp>},
    {"CInstPhidgetsAdvServo", &CreateInstOf<CInstPhidgetsAdvServo>},
    {"CInstPhidgetsStepper", &CreateInstOf<CInstPhidgetsStepper>},
    {"CInstPhidgetsMotorControl", &CreateInstOf<CInstPhidgetsMotorControl>},
    {"CInstPhidgetsEncoder", &CreateInstOf<CInstPhidgetsEncoder>},
    {"CInstEmacsys", &CreateInstOf<CInstEmacsys>},
    {"CInstEmacsysGSM", &CreateInstOf<CInstEmacsysGSM>},
    {"CInstDirectInputJoystick", &CreateInstOf<CInstDirectInputJoystick>},
    {"CInstDirectInputJoystickList", &CreateInstOf<CInstDirectInputJoystickList>},
    {"CInstXBox360", &CreateInstOf<CInstXBox360>},
    {"CInstWiimote", &CreateInstOf<CInstWiimote>},
    {"CInstWiimoteIR", &CreateInstOf<CInstWiimoteIR>},
    {"CInstWiiNunchuck", &CreateInstOf<CInstWiiNunchuck>},
    {"CInstXimea", &CreateInstOf<CInstXimea>},
};

} // namespace

std::span<const InstClassEntry> GetHardwareClasses()
{
    return kHardwareClasses;
}
