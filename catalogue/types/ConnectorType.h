#pragma once
// Connector data types: the small integer every connector carries, stored in schematics
// and link records. The values never change; slots 10, 11, 19, 22, 26 and 40 belong to
// removed types and have no entry in the connector type catalogue.

enum ConnectorType : int {
    ctNone = 0,            // ""
    ctString = 1,          // "String"
    ctFloat = 2,           // "Float"
    ctInt = 3,             // "Int"
    ctMidi = 4,            // "Midi"
    ctPoly = 5,            // "Poly"
    ctMono = 6,            // "Mono"
    ctView = 7,            // "View"
    ctArea = 8,            // "Area"
    ctTrigger = 9,         // "Trigger"
    ctMouse = 12,          // "Mouse"
    ctColour = 13,         // "Colour"
    ctPen = 14,            // "Pen"
    ctBoolean = 15,        // "Boolean"
    ctBitmap = 16,         // "Bitmap"
    ctFont = 17,           // "Font"
    ctStringFormat = 18,   // "StringFormat"
    ctTemplate = 20,       // "Template": not yet typed
    ctBus = 21,            // "Bus"
    ctFloatArray = 23,     // "FloatArray"
    ctIntArray = 24,       // "IntArray"
    ctPolyBoolean = 25,    // "PolyBoolean"
    ctPreset = 27,         // "Preset"
    ctMono4 = 28,          // "Mono4"
    ctPointArray = 29,     // "PointArray"
    ctRule = 30,           // "Rule"
    ctMonoBoolean = 31,    // "MonoBoolean"
    ctBitmapArray = 32,    // "BitmapArray"
    ctStringArray = 33,    // "StringArray"
    ctMonoInt = 34,        // "MonoInt"
    ctMem = 35,            // "Mem"
    ctMemArray = 36,       // "MemArray"
    ctMemStereo = 37,      // "MemStereo"
    ctMemMono = 38,        // "MemMono"
    ctStream = 39,         // "Stream"
    ctInvisible = 41,      // "Invisible"
    ctVoices = 42,         // "Voices"
    ctColourMatrix = 43,   // "ColourMatrix"
    ctStreamBoolean = 44,  // "StreamBoolean"
    ctStreamDouble = 45,   // "StreamDouble"
    ctPolyDouble = 46,     // "PolyDouble"
    ctMonoDouble = 47,     // "MonoDouble"
    ctMono4Double = 48,    // "Mono4Double"
    ctGreyFloat = 49,      // "Float", drawn grey without a letter
    ctGreyBoolean = 50,    // "Boolean", drawn grey without a letter
    ctValue = 51,          // "Value"
};

// Number of slots of the connector type catalogue (type indexes 0 to 51).
constexpr int kConnectorTypeCount = 52;

// The families that ConnectorTypeIs sorts connector types into.
enum ConnectorTypeKind : int {
    ctkStream = 0,                 // every stream type
    ctkSingleStream = 1,           // single-precision number streams
    ctkDoubleStream = 2,           // double-precision streams
    ctkBooleanStream = 3,          // boolean streams
    ctkMono = 4,                   // mono types
    ctkPoly = 5,                   // poly types
    ctkGenericStream = 6,          // streams that are neither poly nor mono
    ctkSinglePolyMono = 7,         // single-precision poly and mono
    ctkDoublePolyMono = 8,         // double-precision poly and mono
    ctkBooleanPolyMono = 9,        // boolean poly and mono
    ctkSingleOrBooleanStream = 10, // kind 1 or kind 3
    ctkDoubleStreamAlias = 11,     // answered as kind 2
    ctkPolyOrMono = 12,            // kind 4 or kind 5
    ctkMemory = 13,                // memory types
    ctkPlainValue = 14,            // plain value types
    ctkPlainValueAlias = 15,       // answered as kind 14
};
