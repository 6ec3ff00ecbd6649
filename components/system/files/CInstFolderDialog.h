#pragma once
// CInstFolderDialog: a folder chosen at run time in the folder dialog (see
// CInstPathDialog). Inputs: 0 show, 1 the title, 2 the initial folder (relative to the
// base folder). Outputs: 0 the folder, 1 confirmed, 2 cancelled.
#include "components/system/files/CInstPathDialog.h"
#include "components/system/files/PathStateData.h"

class CInstFolderDialog : public CInstPathDialogOf<CFolderDialogStateData> {
public:
    using CInstPathDialogOf::CInstPathDialogOf;

protected:
    Ask MakeRequest() override;
};
