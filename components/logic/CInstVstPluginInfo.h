#pragma once
// What describes a plug-in to be exported: twelve inputs that the export dialogs read
// through the accessors below, each pulling its input with a fresh call id when called.
// Inputs: 0 category, 1 name, 2 vendor, 3 version, 4 VST 2 id, 5 VST 3 class id, 6 e-mail,
// 7 web address, 8 host may resize the editor, 9 wave-table files, 10 embed libraries,
// 11 plug-ins folder. It computes nothing at run time.
#include "base/Guid.h"
#include "engine/protocol/CInst.h"

class CInstVstPluginInfo final : public CInst {
public:
    using CInst::CInst;

    // The sub-category index (0 to 25) whose text input 0 is, in any case and with white
    // space around it; otherwise "Fx" (0) for an effect and "Instrument" (19) else.
    int GetCategoryIndex();
    // Input 0 does not name an instrument.
    bool IsEffect();
    CString GetStringInput1() { return Text(1); }
    CString GetInput2Text() { return Text(2); }
    // The version as decimal text; empty when input 3 is not linked.
    CString GetIntInputText3();
    CString GetInput4Text() { return Text(4); }
    // The class id of input 5, braced or not; all zero when it does not parse.
    GUID GetGuidInput5();
    CString GetInput6Text() { return Text(6); }
    CString GetStringInput7() { return Text(7); }
    bool GetBoolInput8() { return Flag(8); }
    bool GetBoolInput9() { return Flag(9); }
    bool GetBoolInput10() { return Flag(10); }
    CString GetStringInput11() { return Text(11); }

private:
    CString Text(int input);
    bool Flag(int input);
};
