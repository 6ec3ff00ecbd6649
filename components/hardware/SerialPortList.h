#pragma once
// The serial ports a schematic can name. A port is named by its number, the n of the
// original platform's "COM" n; the number maps to one of the serial devices present, so
// nothing from a schematic ever becomes a path. The numbers follow one stable rule over
// the tty devices that sysfs lists with a device behind them:
//     ttyS<n> -> n + 1, ttyUSB<n> -> 100 + n, ttyACM<n> -> 200 + n, rfcomm<n> -> 300 + n.
// Other tty devices are not serial ports and get no number.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SerialPortEntry {
    int number;
    std::string path;
};

// The number of a device name, or -1 for a name the rule does not cover.
int SerialPortNumberOf(std::string_view deviceName);

// The ports present, in ascending number order.
std::vector<SerialPortEntry> ListSerialPorts();
// The device path of a port number; empty when no such port is present.
std::string FindSerialPortPath(int number);

// For tests: the list comes from source instead of sysfs (an empty function restores
// sysfs). It runs on the thread that asks, a component's connect thread included.
using SerialPortSource = std::function<std::vector<SerialPortEntry>()>;
void SetSerialPortSource(SerialPortSource source);
