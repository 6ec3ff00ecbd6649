#pragma once
// The progress window of a build: a modeless top-level window with the build's title, a
// bar and a Cancel button. It is the bar of the build's progress counter; every move of
// the bar also asks the dialog service whether Cancel was pressed (the answers of a
// scripted run). Cancel marks the engine's current counter as cancelled and closes the
// window. Without a window layer it still counts and cancels, unseen. UI thread.
#include "engine/protocol/services/ExportProgress.h"
#include "platform/window/CWnd.h"

class CInstCustom;

class CProgressDlg : public CWnd, public IProgressBar {
public:
    // titleText: a string resource, fallback when it has no text.
    CProgressDlg(CInstCustom& module, unsigned titleText, const char* fallback);
    ~CProgressDlg() override;
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Shows the window (when there is a window layer).
    void Show();
    void SetRange(int low, int high) override;
    void SetPosition(int position) override;
    // The Cancel button.
    void OnCancel();

    const CString& Title() const { return m_title; }
    int Position() const { return m_position; }
    bool WasCancelled() const { return m_cancelled; }
    const MessageMap* GetMessageMap() const override;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnLeftButtonUp(WPARAM, LPARAM point);
    RECT CancelRect() const;

    CInstCustom& m_module;
    CString m_title;
    int m_low = 0;
    int m_high = 0;
    int m_position = 0;
    bool m_cancelled = false;
};
