#pragma once
// The click components of front panels: each acts on one event kind only. On it they
// keep the event's point, fire x, y and the trigger with fresh call ids and claim it.
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMouseEvent.h"

template <int Kind>
class CInstMouseClick : public CInst {
public:
    using CInst::CInst;

    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override { return int(R2L_GetFloat(id, output)); }

private:
    float m_x = 0;
    float m_y = 0;
};

using CInstMouseLDown = CInstMouseClick<mouseLDown>;
using CInstMouseLUp = CInstMouseClick<mouseLUp>;
using CInstMouseRDown = CInstMouseClick<mouseRDown>;
using CInstMouseRUp = CInstMouseClick<mouseRUp>;
using CInstMouseLDoubleClick = CInstMouseClick<mouseLDouble>;
using CInstMouseRDoubleClick = CInstMouseClick<mouseRDouble>;

extern template class CInstMouseClick<mouseLDown>;
extern template class CInstMouseClick<mouseLUp>;
extern template class CInstMouseClick<mouseRDown>;
extern template class CInstMouseClick<mouseRUp>;
extern template class CInstMouseClick<mouseLDouble>;
extern template class CInstMouseClick<mouseRDouble>;
