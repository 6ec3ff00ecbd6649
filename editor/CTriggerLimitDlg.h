#pragma once
// The modal dialog with the one check box that chooses the trigger-limit mode: ticked keeps
// the normal mode (1000), clear chooses the high limits (1). It reads and sets the
// "Trigger Limit" setting and hands the mode to the registry of the engine that opened it.
// The box itself is shown by the dialog service, which tests and the editor tool answer.
class CSynth;

class CTriggerLimitDlg {
public:
    static constexpr int kNormalMode = 1000;
    static constexpr int kHighLimitMode = 1;

    CTriggerLimitDlg() = default;
    // IDOK when the choice was stored, IDCANCEL when nothing changed.
    int DoModal();

    CSynth* m_pSynth = nullptr; // may be null: the mode is then only stored in the settings

private:
    void OnInitDialog();
    void OnOK();

    int m_mode = kHighLimitMode;
    int m_limitTriggers = 0;
};
