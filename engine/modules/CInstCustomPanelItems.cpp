// What a module's panel editor edits: the nested panels its module GUI reaches and the
// wireless groups they are drawn in.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/CConnectorOut.h"

CInstModuleGui* CInstCustom::ChoosePanelGui(bool useFrontPanel, bool useProperties) const
{
    if (useFrontPanel)
        return GetFrontPanelGui();
    return useProperties ? GetPropertiesGui() : GetCurrentGui();
}

bool CInstCustom::CollectPanelItems(GuiItemList& items, bool useFrontPanel, bool useProperties) const
{
    CInstModuleGui* gui = ChoosePanelGui(useFrontPanel, useProperties);
    if (!gui)
        return false;
    if (CConnectorOut* view = gui->GetOutput(0))
        view->L2R_GetGuiItems(gui->NextTriggerId(), &items);
    return true;
}

bool CInstCustom::CollectPanelGroups(std::vector<CInstWirelessIn*>& inputs, CInstWirelessOut** output,
                                     bool useFrontPanel, bool useProperties) const
{
    CInstModuleGui* gui = ChoosePanelGui(useFrontPanel, useProperties);
    return gui && gui->GetViewWirelessTargets(inputs, output);
}
