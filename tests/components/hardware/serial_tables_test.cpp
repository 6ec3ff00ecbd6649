// The tables of the serial layer: DCB values to terminal settings, device names to port
// numbers, and the hex text of device bytes.
#include "components/hardware/HexText.h"
#include "components/hardware/SerialPort.h"
#include "components/hardware/SerialPortList.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace {

// Checks the pure lookup functions of the serial layer with tables of inputs and expected results,
// without opening a port. Refused inputs stand beside accepted ones, so the tables also fix the
// limits.
TEST(SerialTables, DcbValuesMapToTerminalSettingsOrAreRefused)
{
    struct Case {
        DcbSettings dcb;
        bool ok;
        bool standard;
        unsigned size;
        bool twoStop;
        unsigned parity;
    };
    // The four numbers are baud rate, stop bits, parity and data bits. Stop value 1 means one and
    // a half, which termios has just at 5 data bits, through the two-stop flag; with 8 it is
    // refused. Parity 1 to 4 is odd, even, mark and space, the last two needing CMSPAR.
    const Case cases[] = {
        {{9600, 0, 0, 8}, true, true, CS8, false, 0},
        {{115200, 2, 2, 7}, true, true, CS7, true, PARENB},
        {{300, 0, 1, 6}, true, true, CS6, false, PARENB | PARODD},
        {{1200, 0, 3, 8}, true, true, CS8, false, PARENB | PARODD | CMSPAR},
        {{1200, 0, 4, 8}, true, true, CS8, false, PARENB | CMSPAR},
        {{250000, 0, 0, 8}, true, false, CS8, false, 0}, // DMX: through BOTHER
        {{9600, 1, 0, 5}, true, true, CS5, true, 0},     // one and a half at 5 data bits
        {{9600, 1, 0, 8}, false, false, 0, false, 0},
        {{9600, 3, 0, 8}, false, false, 0, false, 0},
        {{9600, 0, 5, 8}, false, false, 0, false, 0},
        {{9600, 0, 0, 4}, false, false, 0, false, 0},
        {{9600, 0, 0, 9}, false, false, 0, false, 0},
        {{0, 0, 0, 8}, false, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dcb.baudRate << " " << int(c.dcb.stopBits) << " "
                                        << int(c.dcb.parity) << " " << int(c.dcb.byteSize));
        SerialLineSettings line;
        ASSERT_EQ(DcbToLineSettings(c.dcb, line), c.ok);
        // For a refused setting the result alone matters; the line settings are not looked at.
        if (!c.ok)
            continue;
        EXPECT_EQ(line.standardSpeed, c.standard);
        EXPECT_EQ(line.baudRate, c.dcb.baudRate);
        EXPECT_EQ(line.characterSize, c.size);
        EXPECT_EQ(line.twoStopBits, c.twoStop);
        EXPECT_EQ(line.parityFlags, c.parity);
    }
    SerialLineSettings line;
    ASSERT_TRUE(DcbToLineSettings({115200, 0, 0, 8}, line));
    EXPECT_EQ(line.speedCode, unsigned(B115200));
}

TEST(SerialTables, DeviceNamesMapToStablePortNumbers)
{
    // Each family has its own range: ttyS starts at 1, ttyUSB at 100, ttyACM at 200 and rfcomm at
    // 300. Indexes that would run into the next range are refused: ttyS99 would be 100, the number
    // of ttyUSB0. The prefix must be followed by digits alone.
    const std::pair<const char*, int> cases[] = {
        {"ttyS0", 1},    {"ttyS3", 4},      {"ttyUSB0", 100}, {"ttyUSB12", 112}, {"ttyACM1", 201},
        {"rfcomm0", 300}, {"tty0", -1},     {"ttyS", -1},     {"ttyS1a", -1},    {"ttySAC0", -1},
        {"ttyUSB100", -1}, {"ttyS99", -1},  {"pts", -1},      {"ttyACM-1", -1},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(SerialPortNumberOf(name), number) << name;
}

TEST(SerialTables, HexTextTakesWholePairsAsTheHexScanReadsThem)
{
    // Two characters make a byte and an odd last one is dropped. A pair is read like scanf's %x:
    // leading space and sign are accepted, reading stops at the first other character, and a pair
    // without digits gives 0.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"0d0a", {0x0D, 0x0A}}, {"FF00", {0xFF, 0x00}}, {"abc", {0xAB}}, {"", {}},
        {"zz41", {0x00, 0x41}}, {"1z", {0x01}},         {" 5", {0x05}},  {"-1", {0xFF}},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(HexTextToBytes(text), bytes) << text;
    // Always two capital digits, so small values keep their leading zero.
    EXPECT_EQ(ByteToHexText(0x0A), CString("0A"));
    EXPECT_EQ(ByteToHexText(0xE9), CString("E9"));
    EXPECT_EQ(ByteToHexText(0), CString("00"));
}

} // namespace
