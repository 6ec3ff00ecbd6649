/*
 * Holds the constant table of retired modules and hands it out as a read-only view, so nothing is
 * built or changed at run time. Rows give their values by position in the struct's field order,
 * and trailing fields left out keep the struct's defaults. Port lists used by several rows are
 * shared strings, so a change to one reaches every row naming it.
 */
#include "tools/moduleres/RetiredModuleRows.h"

#include <array>

namespace {

// Three inputs by index: arrays at 0 and 1, the trigger at 2. Rows 4557 to 4561 share the list,
// and since ports pair with the successor by index, a reorder would rewire all five.
constexpr const char* kFftInputs = "FloatArray*2, Trigger";
constexpr const char* kFftOutputs = "FloatArray*2";
// Four inputs against 21 outputs (Boolean at 0 to 14, Float at 15 to 20), for rows 4554 and 4555
// alike.
constexpr const char* kPadInputs = "Int, Boolean, Float*2";
constexpr const char* kPadOutputs = "Boolean*15, Float*6";

// clang-format off
constexpr std::array<RetiredModuleRow, 69> kRows{{
    {4500, "Dummy"},
    {4501, "ADSR"},
    {4502, "Slider - Horizontal"},
    {4503, "Server", 0, 0, "String, Int, String, Trigger*2, String, Boolean, Trigger, Boolean, Trigger",
     "Boolean, String*2, Trigger, String", 646},
    {4504, "Client", 0, 0, "String, Int*2, String, Trigger*2, String, Boolean, Trigger, Boolean, Trigger",
     "Boolean, String, Trigger, String", 647},
    {4505, "Int Add", 0, 0, "Int*2", "Int", 1042},
    {4506, "To PolyInt"},
    {4507, "Float Array to Poly"},
    {4508, "Int to Float"},
    {4509, "Float to Int"},
    {4510, "Read Int"},
    {4511, "Read Nibbles"},
    {4512, "Write Byte", 0, 0, "Mem, Int*2, Trigger", "", 380},
    {4513, "Is Playing", 0, 0, "", "Boolean, Value, Trigger", 475},
    {4514, "MonoToGraph"},
    {4515, "ADSR"},
    {4516, "ADSR"},
    {4517, "MIDI to Poly"},
    {4518, "RampLFO"},
    {4519, "SineLFO"},
    {4520, "TimeInfo"},
    {4521, "Down"},
    {4522, "DCounter"},
    {4523, "Biquad", 0, 0, "Stream*6", "Stream", 40},
    {4524, "Clock"},
    {4525, "PSection"},
    {4526, "TextFile"},
    {4527, "WFile"},
    {4528, "GtoF"},
    {4529, "Envelope"},
    {4530, "MsgLog"},
    {4531, "ARGBtoBitmap"},
    {4532, "BmpToARGB"},
    {4533, "Dbg"},
    {4534, "Debug"},
    {4535, "Graph"},
    {4536, "1st Channel"},
    {4537, "Dead Primitive"},
    {4538, "Table"},
    {4539, "Mem2FA"},
    {4540, "MemAddress (32Bit ONLY)", 4, 0},
    {4541, "Read"},
    {4542, "Read"},
    {4543, "ReadByte", 0, 0, "Mem, Int, Trigger", "Int", 378},
    {4544, "Wave Array Read"},
    {4545, "Wave Array Read"},
    {4546, "Table Read"},
    {4547, "vlcBitmap"},
    {4548, "VLC"},
    {4549, ""},
    {4550, "Crash"},
    {4551, "Block (depcrated)"},
    {4552, "Chord"},
    {4553, "FFT Display", 0, 16},
    {4554, "XBox360", 0, 0, kPadInputs, kPadOutputs, 1093},
    {4555, "XBox360", 0, 0, kPadInputs, kPadOutputs, 1093},
    // The front panel takes its size from the area at input 1 when attached.
    {4556, "GUI (deprecated)", 0, 0, "View, Area", "View", 1191},
    {4557, "FFT", 0, 0, kFftInputs, kFftOutputs, 1195},
    {4558, "iFFT", 0, 0, kFftInputs, kFftOutputs, 1196},
    {4559, "RealImg", 0, 0, kFftInputs, kFftOutputs, 1198},
    {4560, "MagPhase", 0, 0, kFftInputs, kFftOutputs, 1197},
    {4561, "GraphFFT", 0, 0, kFftInputs, kFftOutputs, 1195},
    {4562, "GraphLines"},
    {4563, "LynxMotion PS2"},
    {4564, "Wave Display"},
    {4565, "Log"},
    {4566, "Load"},
    {4567, "CanDo", 0, 0, "Template, String", "Template, Boolean"},
    {4568, "VST", 0, 0, "String*3, Int, String*4, Boolean*3, String", "", 607},
}};
// clang-format on

} // namespace

std::span<const RetiredModuleRow> GetRetiredModuleRows()
{
    // The span points into static storage, so callers may keep it. The array size is 4568 - 4500 +
    // 1 = 69; with a row missing, the last element would be a default row with id 0.
    return kRows;
}
