/*
 * Carries the trigger-limit mode from the settings into a check box and back: DoModal loads it,
 * asks the dialog service, and only an answer is written to the settings and, if there is one, the
 * engine's registry.
 */
#include "editor/CTriggerLimitDlg.h"

#include "base/COptions.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogService.h"

int CTriggerLimitDlg::DoModal()
{
    OnInitDialog();
    const std::optional<bool> ticked = GetDialogHandler().AskTriggerLimit(TriggerLimitRequest{m_limitTriggers != 0});
    // No value means cancelled, which is not the same as an answer of false.
    if (!ticked)
        return IDCANCEL;
    m_limitTriggers = *ticked ? 1 : 0;
    OnOK();
    return IDOK;
}

void CTriggerLimitDlg::OnInitDialog()
{
    m_mode = GetOptions().triggerLimit;
    // Only the high-limit mode clears the box; any other stored value reads as normal.
    m_limitTriggers = m_mode != kHighLimitMode ? 1 : 0;
}

void CTriggerLimitDlg::OnOK()
{
    m_mode = m_limitTriggers ? kNormalMode : kHighLimitMode;
    GetOptions().triggerLimit = m_mode;
    if (m_pSynth && m_pSynth->GetRegistry())
        m_pSynth->GetRegistry()->SetTriggerLimitMode(m_mode);
}
