#include "components/logic/CInstModuleHelp.h"

#include "engine/protocol/CConnectorIn.h"

CString CInstMHelp::GetHelpText()
{
    CConnectorIn* in = GetInputConnector(0);
    CString text = in ? in->R2L_GetString(NextTriggerId()) : CString();
    text.Replace("\\n", "\n");
    return text;
}
