/*
 * Do unlinks before it toggles and refreshes afterwards; UpdateWireless relinks whichever step
 * ran.
 */
#include "editor/actions/CActionToggleAutoPGUI.h"

void CActionToggleAutoPGUI::Do()
{
    m_handle.UnlinkPropertiesWireless();
    m_handle.TogglePropertiesPrefab();
    m_handle.RefreshModuleProperties();
}

bool CActionToggleAutoPGUI::UpdateWireless(bool, bool, bool)
{
    m_handle.RelinkModuleWireless();
    return true;
}
