#pragma once
// The record at the head of every schematic written for an executable product: the
// window's title and size, the six start options as one word, the zoom and the load
// settings, field after field with no gaps, little-endian, the title as a length-prefixed
// string. The schematic body every product shares follows it, and after the body three
// bytes of the window's background colour.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <array>
#include <cstdint>

struct ExecutableHeader {
    // The six start options in the order the export settings hold them.
    enum Option : int {
        kFullScreen = 0,
        kDeviceMenu,
        kContextMenu,
        kStartAudio,
        kEscapeQuits,
        kLoadingScreen,
        kOptionCount
    };
    // The bit of the option word each option is stored in, by option.
    static constexpr std::array<int, kOptionCount> kOptionBits{4, 0, 1, 2, 3, 5};

    CString title;
    float width = 0;  // the panel's size times the zoom, in pixels
    float height = 0;
    int32_t optionWord = 0;
    float zoom = 1.0f;
    int32_t moduleCount = 0;
    bool noWaveTableFiles = false;
    int32_t codeMemorySize = 0; // what compiled code may take, in bytes
    int32_t rubyTimeout = 0;
    int32_t triggerLimitMode = 0;

    bool HasOption(Option option) const { return (optionWord >> kOptionBits[size_t(option)] & 1) != 0; }
    void SetOption(Option option, bool on);

    // Field by field; a short record raises the archive's end-of-file error and a title
    // longer than the bytes left is refused before anything is allocated for it.
    void Load(CArchive& ar);
    void Save(CArchive& ar) const;
};

// The window's background after the body: red, green, blue.
struct ExecutableBackground {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;

    void Load(CArchive& ar);
    void Save(CArchive& ar) const;
};
