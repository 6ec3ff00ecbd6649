/*
 * On a matching event the point is stored before outputs 0 to 2 fire in order, so a receiver that
 * pulls x or y during the fire reads the new position.
 */
#include "components/gui/CInstMouseClick.h"

#include "components/gui/MouseComponentSteps.h"

template <int Kind>
void CInstMouseClick<Kind>::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!event || event->kind != Kind)
        return;
    m_x = event->x;
    m_y = event->y;
    for (int16_t output = 0; output < 3; ++output)
        mouse_steps::FireFresh(*this, output);
    event->claimed = true;
}

template <int Kind>
float CInstMouseClick<Kind>::R2L_GetFloat(CallId, int16_t output)
{
    return output == 0 ? m_x : output == 1 ? m_y : 0.0f;
}

// The member bodies are visible only here, so another event kind needs its own instantiation in
// this list.
template class CInstMouseClick<mouseLDown>;
template class CInstMouseClick<mouseLUp>;
template class CInstMouseClick<mouseRDown>;
template class CInstMouseClick<mouseRUp>;
template class CInstMouseClick<mouseLDouble>;
template class CInstMouseClick<mouseRDouble>;
