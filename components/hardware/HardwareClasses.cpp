/*
 * Joins the type id of each hardware component listed to the function that creates it, in one
 * constant table that GetHardwareClasses hands out as a view. No component is created here: the
 * table is fixed at compile time, and an object comes into being when a caller picks a row and
 * calls its function. CreateInstOf is instantiated for every class named in the table, which is
 * why the headers of all the device families are included.
 */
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

// A row holds the type id, a 0 in every case, and the address of the CreateInstOf instance for the
// class; 586, for example, leads to CInstComPortString. To add a component, include the header
// that declares it and add a row; the array takes its length from the rows, so no count needs
// changing. No id occurs twice, and a new row must keep it so, since the id is what selects the
// class. The rows are not sorted (1065 is followed by 1013), so a search that expects ascending
// ids would miss entries.
constexpr InstClassEntry kHardwareClasses[] = {
    {586, 0, &CreateInstOf<CInstComPortString>},
    {1064, 0, &CreateInstOf<CInstDMX>},
    {1065, 0, &CreateInstOf<CInstHID>},
    {1013, 0, &CreateInstOf<CInstLabJack>},
    {1014, 0, &CreateInstOf<CInstLabJackLV>},
    {1032, 0, &CreateInstOf<CInstOWL>},
    {1074, 0, &CreateInstOf<CInstTessboard>},
    {1079, 0, &CreateInstOf<CInstTess7SegLED>},
    {1080, 0, &CreateInstOf<CInstTessBuzzer>},
    {1077, 0, &CreateInstOf<CInstTessCapSense>},
    {1081, 0, &CreateInstOf<CInstTess8x8LED>},
    {1082, 0, &CreateInstOf<CInstTessProximity>},
    {1076, 0, &CreateInstOf<CInstTessTempIR>},
    {1078, 0, &CreateInstOf<CInstTessRelay>},
    {1083, 0, &CreateInstOf<CInstTessAccel>},
    {1075, 0, &CreateInstOf<CInstTessDigitalIO>},
    {1084, 0, &CreateInstOf<CInstTessSpeakup>},
    {1086, 0, &CreateInstOf<CInstTessGyro>},
    {1087, 0, &CreateInstOf<CInstTessRFID>},
    {1088, 0, &CreateInstOf<CInstTessSegway>},
    {1089, 0, &CreateInstOf<CInstTessLEDStrip>},
    {566, 0, &CreateInstOf<CInstPhidgets0_0_4>},
    {565, 0, &CreateInstOf<CInstPhidgets0_0_8>},
    {564, 0, &CreateInstOf<CInstPhidgets0_16_16>},
    {1026, 0, &CreateInstOf<CInstPhidgets2_2_2>},
    {645, 0, &CreateInstOf<CInstPhidgets8_8_8>},
    {568, 0, &CreateInstOf<CInstPhidgetsTouch>},
    {567, 0, &CreateInstOf<CInstPhidgets8_8_8LCD>},
    {579, 0, &CreateInstOf<CInstPhidgetsSpatial>},
    {571, 0, &CreateInstOf<CInstPhidgetsIR>},
    {580, 0, &CreateInstOf<CInstPhidgetsRFID>},
    {1029, 0, &CreateInstOf<CInstPhidgetsAnalog>},
    {576, 0, &CreateInstOf<CInstPhidgetsLED>},
    {570, 0, &CreateInstOf<CInstPhidgetsAccel>},
    {1030, 0, &CreateInstOf<CInstPhidgetsBridge>},
    {1028, 0, &CreateInstOf<CInstPhidgetsFreqCtr>},
    {1027, 0, &CreateInstOf<CInstPhidgetsGPS>},
    {569, 0, &CreateInstOf<CInstPhidgetsTemp>},
    {574, 0, &CreateInstOf<CInstPhidgetsAdvServo>},
    {575, 0, &CreateInstOf<CInstPhidgetsStepper>},
    {577, 0, &CreateInstOf<CInstPhidgetsMotorControl>},
    {578, 0, &CreateInstOf<CInstPhidgetsEncoder>},
    {604, 0, &CreateInstOf<CInstEmacsys>},
    {1005, 0, &CreateInstOf<CInstEmacsysGSM>},
    {1091, 0, &CreateInstOf<CInstDirectInputJoystick>},
    {1092, 0, &CreateInstOf<CInstDirectInputJoystickList>},
    {1093, 0, &CreateInstOf<CInstXBox360>},
    {583, 0, &CreateInstOf<CInstWiimote>},
    {584, 0, &CreateInstOf<CInstWiimoteIR>},
    {585, 0, &CreateInstOf<CInstWiiNunchuck>},
    {1024, 0, &CreateInstOf<CInstXimea>},
};

} // namespace

// The span points straight at the table, which has static storage, so it stays valid for the whole
// run; its entries are read-only and the caller has nothing to free.
std::span<const InstClassEntry> GetHardwareClasses()
{
    return kHardwareClasses;
}
