#pragma once
// Reading a whole schematic into an engine, in the engine's load order: compiling held
// back and repaints suspended, the root module read while the engine collects its new
// components, then the new components attached, the code compiled and the after-load
// listeners told. A schematic that does not read leaves the engine as it was, with
// every flag the load set put back, and says why.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <cstdint>

class CSynth;
class IVstPlugin;

struct SchematicLoadSettings {
    IVstPlugin* plugin = nullptr;
    CString baseFolder;
    int triggerLimitMode = 0; // the mode stored with the schematic
};

// The archive holds the root module's record: its type id, then its body as the file
// version stores it. On failure *error holds the reason.
bool LoadSchematic(CSynth& synth, CArchive& ar, int16_t fileVersion,
                   const SchematicLoadSettings& settings, CString* error);
