/*
 * Reads and writes the header record field by field. Load and Save must name the same fields in
 * the same order and widths, since nothing in the stream marks where a field begins.
 */
#include "shell/Vst2PluginHeader.h"

#include <algorithm>

namespace {

// The constant the record carries after the zoom; readers skip it.
constexpr float kFixedFloat = 8.0f;

} // namespace

void Vst2PluginHeader::Load(CArchive& ar)
{
    SHORT programs = 0, parameters = 0;
    ar >> programs >> parameters;
    programCount = std::max<int16_t>(programs, 0);
    parameterCount = std::max<int16_t>(parameters, 0);
    BYTE kind = 0, reserved = 0, noCache = 0;
    float fixed = 0;
    SHORT version = 0;
    ar >> uniqueId >> kind >> zoom >> fixed >> effectName >> vendorName;
    instrument = kind != 0;
    INT vendor = 0;
    ar >> vendor >> reserved;
    vendorVersion = vendor;
    // The stored version is read only to step over it; no value is refused here.
    ar >> exportDay >> exportMonth >> exportYear >> version >> noCache;
    noWaveTableFiles = noCache != 0;
    INT codeMemory = 0, timeout = 0, mode = 0;
    ar >> codeMemory >> timeout >> mode;
    codeMemorySize = codeMemory;
    rubyTimeout = timeout;
    triggerLimitMode = mode;
}

void Vst2PluginHeader::Save(CArchive& ar) const
{
    ar << SHORT(programCount) << SHORT(parameterCount);
    ar << uniqueId << BYTE(instrument ? 1 : 0) << zoom << kFixedFloat;
    ar << effectName << vendorName << INT(vendorVersion) << BYTE(0);
    ar << SHORT(exportDay) << SHORT(exportMonth) << SHORT(exportYear) << SHORT(kSchematicVersion);
    ar << BYTE(noWaveTableFiles ? 1 : 0);
    ar << INT(codeMemorySize) << INT(rubyTimeout) << INT(triggerLimitMode);
}

bool Vst2PluginHeader::UniqueIdValue(int32_t& id) const
{
    if (uniqueId.GetLength() < 4)
        return false;
    const char* text = uniqueId.GetString();
    uint32_t value = 0;
    // "ABCD" gives 0x41424344. The cast to unsigned char keeps a character above 0x7F from being
    // sign-extended over the bytes already gathered.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(text[i]);
    id = int32_t(value);
    return true;
}
