#pragma once
// The notice that an exported module needs a vendor's library: one dialog per family,
// with a link to where the library comes from and a "do not show again" check box.
// There is no desktop to show it on from inside a plug-in, so the dialog goes to a
// replaceable handler, as message boxes do (platform/win/MessageBox.h). The default
// handler writes the text to stderr and answers OK with the box unticked.
#include <functional>
#include <string>

struct DllWarningRequest {
    int templateId = 0;
    std::string text;
    std::string link;
};

struct DllWarningAnswer {
    int result = 1;             // IDOK or IDCANCEL
    bool doNotShowAgain = false; // the check box, read back only on OK
};

using DllWarningHandler = std::function<DllWarningAnswer(const DllWarningRequest&)>;

// Installs a handler (an empty one restores the default); returns the one it replaces.
DllWarningHandler SetDllWarningHandler(DllWarningHandler handler);

class CDLLWarningDlg {
public:
    // An unknown template id shows a dialog without text or link.
    explicit CDLLWarningDlg(int templateId, void* parent = nullptr);

    // IDOK or IDCANCEL; on OK the check box is read into m_doNotShowAgain.
    int DoModal();

    int m_doNotShowAgain = 0;

private:
    int m_templateId;
};
