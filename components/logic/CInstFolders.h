#pragma once
// The components that report folders of the computer and of the deliverable.
// - CInstPluginFolder: in the exported application and the plug-ins the folder of the
//   deliverable's own file; elsewhere input 0's text when linked, else the VST 2 plug-in
//   folder of the settings.
// - CInstSchematicFolder: output 0 the folder, output 1 the file name of the schematic's
//   file (in the plug-ins the deliverable's own file).
// - CInstSystemFolders: output 0 the documents folder, 1 the application-data folder,
//   2 the folder whose shell folder number input 0 gives (-1: the install folder); a
//   number the system has no folder for gives the empty text.
#include "engine/protocol/CInst.h"

class CInstPluginFolder final : public CInst {
public:
    using CInst::CInst;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAttach() override;
};

class CInstSchematicFolder final : public CInst {
public:
    using CInst::CInst;
    CString R2L_GetString(CallId id, int16_t output) override;
    void OnAttach() override;
};

class CInstSystemFolders final : public CInst {
public:
    CInstSystemFolders(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAttach() override;
};
