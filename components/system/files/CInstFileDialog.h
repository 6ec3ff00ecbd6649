#pragma once
// CInstFileDialog: a file chosen at run time in the open or save dialog (see
// CInstPathDialog). Inputs: 0 show, 1 the filter ("Audio|wav|.mid": descriptions each
// followed by a pattern, bare patterns on their own), 2 open (non-zero, also unlinked)
// or save (0), 3 the title, 4 the initial folder (relative to the base folder), 5 the
// file name offered, 6 the default extension. Outputs: 0 the path, 1 confirmed,
// 2 cancelled.
#include "components/system/files/CInstPathDialog.h"
#include "components/system/files/PathStateData.h"
#include "platform/window/DialogService.h"

#include <vector>

class CInstFileDialog : public CInstPathDialogOf<CFileDialogStateData> {
public:
    using CInstPathDialogOf::CInstPathDialogOf;

protected:
    Ask MakeRequest() override;
};

// The dialog's filter from the filter input's text: "All files (*.*)" with "*.*" when
// the text gives none.
std::vector<FileFilter> BuildFileFilters(const CString& filterText);
// The default extension, without dot: given (when not empty), else that of the first
// filter with one.
CString DefaultExtension(const std::vector<FileFilter>& filters, const CString& given);
