/*
 * Reads title and initial folder on request and returns a callable that owns both.
 */
#include "components/system/files/CInstFolderDialog.h"


namespace {

constexpr int16_t kTitleInput = 1, kFolderInput = 2;

} // namespace

CInstPathDialog::Ask CInstFolderDialog::MakeRequest()
{
    FolderRequest request{ReadText(kTitleInput, "Choose Folder"), ReadInitialFolder(kFolderInput)};
    return [request = std::move(request)](DialogHandler& handler) { return handler.ChooseFolder(request); };
}
