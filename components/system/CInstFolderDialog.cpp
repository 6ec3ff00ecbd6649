#include "components/system/CInstFolderDialog.h"

#include "components/system/PathStateData.h"

namespace {

constexpr int16_t kTitleInput = 1, kFolderInput = 2;

} // namespace

CInstPathDialog::Ask CInstFolderDialog::MakeRequest()
{
    FolderRequest request{ReadText(kTitleInput, "Choose Folder"), ReadInitialFolder(kFolderInput)};
    return [request = std::move(request)](DialogHandler& handler) { return handler.ChooseFolder(request); };
}

std::unique_ptr<CStateData> CInstFolderDialog::MakeState(const CString& path) const
{
    return std::make_unique<CFolderDialogStateData>(path);
}

const CString* CInstFolderDialog::PathOf(const CStateData* state) const
{
    const auto* record = dynamic_cast<const CFolderDialogStateData*>(state);
    return record ? &record->GetPath() : nullptr;
}
