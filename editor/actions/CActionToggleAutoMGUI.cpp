/*
 * Relinks the module's wireless parts alike after do, redo and undo.
 */
#include "editor/actions/CActionToggleAutoMGUI.h"

#include "editor/actions/WirelessSteps.h"

bool CActionToggleAutoMGUI::UpdateWireless(bool, bool, bool)
{
    RelinkComponentWireless(m_handle);
    return true;
}
