#pragma once
// A product's front panel that is one text box, whose text sets the preset value "Value"
// (parameter 32768 in VST 3, 0 in VST 2).
#include "EditorPicture.h"

namespace host_test {

struct EditOptions {
    bool sendOnEnd = false; // the text goes out once, at the end, not at each change
    bool password = false;
};

// The text box over the whole panel (240 x 96 pixels), set up as the options say.
inline void AddValueEdit(StereoProduct& product, EditOptions options)
{
    constexpr int kGuiEdit = 193, kViewArea = 420, kNot = 256;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* edit = product.Make(root, kGuiEdit, 40, 10);
    CInst* area = product.Make(root, kViewArea, 30, 10);
    root->AddLink(panel, 0, edit, 0);
    root->AddLink(panel, 0, area, 0);
    root->AddLink(area, 0, edit, 1);
    // A "not" of nothing is true.
    if (options.sendOnEnd)
        root->AddLink(product.Make(root, kNot, 30, 20), 0, edit, 6);
    if (options.password)
        root->AddLink(product.Make(root, kNot, 30, 25), 0, edit, 9);
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 30));
    name->AdoptValues({"Value", {"Value"}});
    CInst* value = product.Make(root, 189, 40, 30);
    root->AddLink(name, 0, value, 2);
    root->AddLink(manager, 0, value, 0);
    root->AddLink(edit, 1, value, 1);
}

} // namespace host_test
