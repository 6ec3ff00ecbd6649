#pragma once
// Whether the plug-in's editor is open: its Boolean output reads the engine's flag, and it
// fires when the editor opens or closes (SetEditorOpen, called by the plug-in editor).
#include "engine/protocol/CInst.h"

class IEngineServices;

class CInstVSTEditorOpen : public CInst {
public:
    CInstVSTEditorOpen(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstVSTEditorOpen() override;

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    // A module removed and re-inserted: the component leaves and joins the engine's list.
    void Unregister() override;
    void Register() override;

    // The editor opened (true) or closed: when that changes the flag and some component
    // listens, every listed one fires output 0 with one fresh call id, in list order.
    static void SetEditorOpen(IEngineServices* engine, bool open);
};
