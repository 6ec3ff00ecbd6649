#pragma once
// The process-wide settings as the engine core reads them. The plug-ins run on these
// defaults (plus what a schematic sets); callers read and write the fields directly.

struct COptions {
    int navigatorUpdates = 2;           // "Navigator Updates"
    int pcKeyboardMidiChannel = 1;      // "PC Kekbd MIDI Channel"
    int lastMaxCodeSize = 500000;       // "Last max code size"
    bool compileAsYouType = false;      // "Compile as you type"
    bool linksOnTop = false;            // "Links on top"
    bool autoCloseProperties = true;    // "Auto close properties"
    int autoLinkProximity = 8;          // "Auto Link Proximity", grid units
    bool savePositionsAsBytes = false;  // "Save Positions as Bytes for conversion to V1"
    int triggerLimit = 1000;            // "Trigger Limit": 1 selects the high limits
    bool displayExactFloats = false;    // "Display exact floats": "%.8g" instead of "%g"
    float linkCurvature = 0.5f;         // "Link Curvature"
};

COptions& GetOptions();
