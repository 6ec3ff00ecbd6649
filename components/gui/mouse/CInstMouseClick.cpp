/*
 * Filters mouse events down to the one kind of the instantiation. The point is stored before
 * outputs 0 to 2 fire, so a component that reads x or y during a trigger gets the new point.
 */
#include "components/gui/mouse/CInstMouseClick.h"

#include "components/shared/mouse/MouseComponentSteps.h"

template <int Kind>
void CInstMouseClick<Kind>::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!event || event->kind != Kind)
        return;
    KeepPoint(*event);
    for (int16_t output = 0; output < 3; ++output)
        mouse_steps::FireFresh(*this, output);
    event->claimed = true;
}

template class CInstMouseClick<mouseLDown>;
template class CInstMouseClick<mouseLUp>;
template class CInstMouseClick<mouseRDown>;
template class CInstMouseClick<mouseRUp>;
template class CInstMouseClick<mouseLDouble>;
template class CInstMouseClick<mouseRDouble>;
