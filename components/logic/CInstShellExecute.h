#pragma once
// Starts a program or opens a document when input 2 fires. Inputs: 0 program (or the verb
// "open"), 1 arguments (or the document), 2 trigger, 3 do not wait. Output 0 fires with a
// fresh call id after every trigger on input 2, whatever happened.
//
// Nothing is ever handed to a shell: "open" passes input 1 as one argument to the
// desktop's opener; any other program runs from an argument vector (input 0, then the
// words of input 1) in the folder of input 0, so no text of the schematic changes what
// runs beyond naming the program. Elevation ("runas ...") is refused with a message.
// Inside an audio block the trigger never waits for the program.
#include "engine/protocol/CInst.h"

class CInstShellExecute final : public CInst {
public:
    static constexpr const char* kRunAsRefused =
        "Running a program as administrator is not supported.";

    using CInst::CInst;
    // Linking a source to the trigger input starts nothing.
    bool WantsValueOnLink(int16_t input) override { return input != 2; }
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void Run(const CString& program, const CString& arguments);
    static void RefuseRunAs();
};
