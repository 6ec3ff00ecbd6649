#include "shell/ExecutableHeader.h"

namespace {

// The constant the record carries after the zoom; readers skip it.
constexpr float kFixedFloat = 8.0f;

} // namespace

void ExecutableHeader::SetOption(Option option, bool on)
{
    const int32_t bit = int32_t(1) << kOptionBits[size_t(option)];
    optionWord = on ? (optionWord | bit) : (optionWord & ~bit);
}

void ExecutableHeader::Load(CArchive& ar)
{
    float fixed = 0;
    INT options = 0, modules = 0, codeMemory = 0, timeout = 0, mode = 0;
    BYTE noCache = 0, reserved = 0;
    ar >> title >> width >> height >> options >> zoom >> fixed >> modules >> noCache;
    ar >> codeMemory >> timeout >> reserved >> mode;
    optionWord = options;
    moduleCount = modules;
    noWaveTableFiles = noCache != 0;
    codeMemorySize = codeMemory;
    rubyTimeout = timeout;
    triggerLimitMode = mode;
}

void ExecutableHeader::Save(CArchive& ar) const
{
    ar << title << width << height << INT(optionWord) << zoom << kFixedFloat << INT(moduleCount);
    ar << BYTE(noWaveTableFiles ? 1 : 0) << INT(codeMemorySize) << INT(rubyTimeout) << BYTE(0)
       << INT(triggerLimitMode);
}

void ExecutableBackground::Load(CArchive& ar)
{
    BYTE r = 0, g = 0, b = 0;
    ar >> r >> g >> b;
    red = r;
    green = g;
    blue = b;
}

void ExecutableBackground::Save(CArchive& ar) const { ar << BYTE(red) << BYTE(green) << BYTE(blue); }
