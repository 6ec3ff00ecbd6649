/*
 * Turns a mode into process-wide trigger limits, so the last registry to set one wins.
 */
#include "engine/CEngineRegistry.h"

#include "shell/COptions.h"
#include "engine/TriggerLimit.h"

CEngineRegistry::CEngineRegistry()
{
    SetTriggerLimitMode(GetOptions().triggerLimit);
}

void CEngineRegistry::SetTriggerLimitMode(int mode)
{
    m_triggerLimitMode = mode;
    // Unknown modes, such as 7, also get 20 and 1.
    if (mode == 1)
        SetTriggerLimits(1000, 10);
    else
        SetTriggerLimits(20, 1);
}
