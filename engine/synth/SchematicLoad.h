#pragma once
// The one way a schematic is read into an engine, for the editor, the plug-ins, the
// examples and the tests: compiling held back and repaints suspended, the root module read
// while the engine collects its new components, the wireless outputs relinked from their
// stored paths, then the new components attached, the code compiled and the after-load
// listeners told. A schematic that does not read leaves the engine as it was, with every
// flag the load set put back, and says why.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <cstdint>

class CInstCustom;
class CSynth;
class IVstPlugin;

// What a caller adds between the steps of a load. Each step may throw to refuse the
// schematic; the engine is then put back as it was.
class ISchematicLoadSteps {
public:
    virtual ~ISchematicLoadSteps() = default;
    // The root module is in place and the engine still loading: what the stream holds
    // after the root (a product's component paths) is read here.
    virtual void AfterRoot(CInstCustom& /*root*/, CArchive& /*ar*/) {}
    // Before the new components attach (a plug-in's host buses join them).
    virtual void BeforeAttach(CInstCustom& /*root*/) {}
    // The components are attached; the code is compiled next.
    virtual void BeforeCompile(CInstCustom& /*root*/) {}
};

struct SchematicLoadSettings {
    IVstPlugin* plugin = nullptr;
    CString baseFolder;
    int triggerLimitMode = 0; // the mode stored with the schematic
    // A product's root module goes into the engine's top module; a schematic the editor
    // saved from its top module becomes the top module.
    bool rootInTopModule = false;
    ISchematicLoadSteps* steps = nullptr;
};

// The archive holds the root module's record: its type id, then its body as the file
// version stores it. Answers the root module, or null with *error holding the reason.
CInstCustom* LoadSchematic(CSynth& synth, CArchive& ar, int16_t fileVersion,
                           const SchematicLoadSettings& settings, CString* error);
