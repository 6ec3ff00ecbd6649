#pragma once
// The click components of front panels: each acts on one event kind only. On it they
// keep the event's point, fire x, y and the trigger with fresh call ids and claim it.
#include "components/gui/mouse/CInstMousePointReport.h"

template <int Kind>
class CInstMouseClick : public CInstMousePointReport {
public:
    using CInstMousePointReport::CInstMousePointReport;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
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
