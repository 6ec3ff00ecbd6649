/*
 * Joins the names of the reached presets into the kept text, rebuilt from empty on each trigger of
 * input 1, then fires output 1.
 */
#include "shell/presets/CInstPresetShowOrder.h"

#include "shell/presets/CInstPresetBase.h"

void CInstPresetShowOrder::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 1)
        return;
    m_text.Empty();
    PresetList list;
    if (InputBoolean(0))
        CollectInHostOrder(list);
    else
        CollectInStoreOrder(list);
    for (CInstPresetBase* component : list) {
        if (!m_text.IsEmpty())
            m_text += "\r\n";
        m_text += component->GetParameterName();
    }
    Fire(1);
}
