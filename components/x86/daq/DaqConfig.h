#pragma once
// The configuration text of the DAQ components: pieces separated by commas or line ends,
// each read by its first character, applied over the board's current configuration. Plain
// parsing with no library call; a malformed piece is ignored on its own, the rest applies.
#include <array>
#include <cstdint>
#include <string_view>

enum class DaqBoardKind { usb1208FS, usb1608FS, usbTemp };

struct DaqConfig {
    // USB-1208FS: the two ports' directions and the channel mode.
    bool portAIn = true;
    bool portBIn = true;
    bool singleEnded = true;
    // USB-1608FS and USB-TEMP: one direction per line.
    std::array<bool, 8> bitIn{true, true, true, true, true, true, true, true};
    std::array<int32_t, 8> ranges{1, 1, 1, 1, 1, 1, 1, 1};
    // USB-TEMP: the temperature scale per channel; channels 4..7 read volts.
    std::array<int32_t, 8> scales{};
    bool voltsOnHighChannels = false;
    // False when the text held no pieces at all.
    bool anyPieces = false;

    bool operator==(const DaqConfig&) const = default;
};

// The configuration the text makes of current (the voltage flag of current is not kept:
// only the text turns it on).
DaqConfig ParseDaqConfig(DaqBoardKind kind, std::string_view text, const DaqConfig& current);

// A range code by its library name as the board's range pieces name it; 1 (BIP10VOLTS)
// for any name the board does not know.
int32_t DaqRangeCode(DaqBoardKind kind, std::string_view name);
