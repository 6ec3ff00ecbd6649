#pragma once
// The record at the head of every schematic written for a VST 2 product: what the host is
// told of the plug-in (counts, id, kind, names, version) and the settings its instances
// take, field after field with no gaps, little-endian, texts as length-prefixed strings.
// The schematic body every product shares follows it.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <cstdint>

struct Vst2PluginHeader {
    static constexpr int16_t kSchematicVersion = 157;

    int16_t programCount = 0;   // stored counts below 0 read as 0
    int16_t parameterCount = 0;
    CString uniqueId;           // its first four characters make the plug-in's id
    bool instrument = false;
    float zoom = 1.0f;
    CString effectName;
    CString vendorName;
    int32_t vendorVersion = 1;
    int16_t exportDay = 1;      // the export's date (UTC); kept, never used
    int16_t exportMonth = 1;
    int16_t exportYear = 1970;
    bool noWaveTableFiles = false;
    int32_t codeMemorySize = 0; // what compiled code may take, in bytes
    int32_t rubyTimeout = 0;
    int32_t triggerLimitMode = 0;

    // Field by field; a short record raises the archive's end-of-file error and a text
    // longer than the bytes left is refused before anything is allocated for it.
    void Load(CArchive& ar);
    void Save(CArchive& ar) const;

    // The plug-in's id from the first four characters (as unsigned bytes, the first the
    // most significant); false when the text is shorter.
    bool UniqueIdValue(int32_t& id) const;
};
