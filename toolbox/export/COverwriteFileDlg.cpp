#include "toolbox/export/COverwriteFileDlg.h"

#include "base/COptions.h"

std::vector<FormControl> COverwriteFileDlg::Controls() const
{
    FormControl path;
    path.id = kOverwriteFilePath;
    path.kind = FormControl::Kind::Text;
    path.text = m_path;
    FormControl box;
    box.id = kOverwriteFileAskNoMore;
    box.kind = FormControl::Kind::Check;
    box.text = "Don't ask again";
    box.checked = m_askNoMore;
    FormControl ok;
    ok.id = IDOK;
    ok.kind = FormControl::Kind::Button;
    ok.text = "OK";
    return {path, box, ok};
}

CString COverwriteFileDlg::Apply(const FormEvent& event)
{
    if (event.kind == FormEvent::Kind::Check && event.id == kOverwriteFileAskNoMore) {
        m_askNoMore = event.on;
        return CString();
    }
    if (event.kind == FormEvent::Kind::Click && event.id == IDOK) {
        m_accepted = true;
        return CString();
    }
    CString why;
    why.Format("the dialog %d takes only its box %d and OK", kOverwriteFileDialog, kOverwriteFileAskNoMore);
    return why;
}

bool AskOverwriteFile(const CString& path)
{
    COptions& options = GetOptions();
    if (!options.warnOverwrites)
        return true;
    COverwriteFileDlg dialog(path);
    if (!GetDialogHandler().RunForm(FormRequest{"Overwrite", &dialog}))
        return false;
    if (dialog.AskNoMore()) {
        options.warnOverwrites = false;
        options.Save();
    }
    return true;
}
