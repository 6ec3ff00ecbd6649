#pragma once
// The question before an export replaces a file: the file's path, a box that switches
// the question off ("Warn Overwrites") for later exports, OK and Cancel. The dialog
// service shows it (FormModel).
#include "platform/window/DialogService.h"

inline constexpr int kOverwriteFileDialog = 7200;
inline constexpr int kOverwriteFilePath = 7201;
inline constexpr int kOverwriteFileAskNoMore = 7202;

class COverwriteFileDlg : public FormModel {
public:
    explicit COverwriteFileDlg(const CString& path) : m_path(path) {}

    int DialogId() const override { return kOverwriteFileDialog; }
    std::vector<FormControl> Controls() const override;
    CString Apply(const FormEvent& event) override;
    bool IsAccepted() const override { return m_accepted; }
    bool AskNoMore() const { return m_askNoMore; }

private:
    CString m_path;
    bool m_askNoMore = false;
    bool m_accepted = false;
};

// True to go on: at once while "Warn Overwrites" is off; otherwise the dialog's OK. OK
// with the box ticked switches the setting off and saves the settings.
bool AskOverwriteFile(const CString& path);
