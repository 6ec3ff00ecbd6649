/*
 * Finds the serial ports present and gives each a number derived from its device name, which
 * FindSerialPortPath turns back into a path. The list comes from /sys/class/tty unless
 * SetSerialPortSource has put a function in its place; either way it passes through
 * ListSerialPorts, which sorts it by number.
 */
#include "components/hardware/SerialPortList.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <mutex>

namespace {

struct NameRule {
    std::string_view prefix;
    int base;
};

// ttyS0 becomes 1, ttyUSB0 100, ttyACM3 203 and rfcomm2 302.
constexpr NameRule kRules[] = {
    {"ttyUSB", 100},
    {"ttyACM", 200},
    {"ttyS", 1},
    {"rfcomm", 300},
};

// Keeps the numbers of the rule's families apart.
constexpr int kFamilySpan = 100;

std::mutex& SourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

SerialPortSource& Source()
{
    static SerialPortSource source;
    return source;
}

std::vector<SerialPortEntry> ListFromSysfs()
{
    std::vector<SerialPortEntry> ports;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/tty", error)) {
        const std::string name = entry.path().filename().string();
        const int number = SerialPortNumberOf(name);
        if (number < 0 || !std::filesystem::exists(entry.path() / "device", error))
            continue;
        ports.push_back({number, "/dev/" + name});
    }
    return ports;
}

} // namespace

int SerialPortNumberOf(std::string_view deviceName)
{
    for (const NameRule& rule : kRules) {
        if (deviceName.substr(0, rule.prefix.size()) != rule.prefix)
            continue;
        const std::string_view digits = deviceName.substr(rule.prefix.size());
        int n = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The number must stay inside its family's hundred: ttyS98 gives 99, but ttyS99 would give
        // 100, which belongs to ttyUSB0, and is refused.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n < 0 ||
            n + (rule.base % kFamilySpan) >= kFamilySpan)
            return -1;
        return rule.base + n;
    }
    return -1;
}

std::vector<SerialPortEntry> ListSerialPorts()
{
    // Copied under the lock and called outside it, so a source may itself call SetSerialPortSource
    // without a deadlock.
    SerialPortSource source;
    {
        std::lock_guard lock(SourceMutex());
        source = Source();
    }
    std::vector<SerialPortEntry> ports = source ? source() : ListFromSysfs();
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.number < b.number; });
    return ports;
}

std::string FindSerialPortPath(int number)
{
    // Lists afresh on each call; a number no longer present gives an empty path.
    for (const SerialPortEntry& port : ListSerialPorts()) {
        if (port.number == number)
            return port.path;
    }
    return {};
}

// An empty function brings the /sys/class/tty listing back.
void SetSerialPortSource(SerialPortSource source)
{
    std::lock_guard lock(SourceMutex());
    Source() = std::move(source);
}
