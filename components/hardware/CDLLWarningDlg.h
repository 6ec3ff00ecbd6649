#pragma once
// The notice that an exported module needs a vendor's library: one dialog per family,
// with a link to where the library comes from and a "do not show again" check box. It is
// asked through the dialog service, which shows it on the desktop and answers it from a
// script in the editor's runs; the link control is the dialog's own, so following the
// link opens it as a click on the control does.
#include "components/gui/draw/CStaticLink.h"

class CDLLWarningDlg {
public:
    // An unknown template id shows a dialog without text or link.
    explicit CDLLWarningDlg(int templateId, void* parent = nullptr);

    // IDOK or IDCANCEL; on OK the check box is read into m_doNotShowAgain.
    int DoModal();

    // The template's link control; its text is the address it opens.
    CStaticLink link;
    int m_doNotShowAgain = 0;

private:
    int m_templateId;
    CString m_text;
};
