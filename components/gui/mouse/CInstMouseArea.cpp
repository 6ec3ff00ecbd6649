/*
 * Sits between the parts linked to its input 0 and output 0 and lets the mouse through where its
 * area allows. Position queries and events go on through output 0, while capture requests travel
 * back through input 0. The area is pulled anew for each query or press that needs it, so it may
 * change between calls.
 */
#include "components/gui/mouse/CInstMouseArea.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

namespace {

// A typed backslash followed by n is a line break.
CString WithLineBreaks(const CString& text)
{
    const std::string in(text.GetString());
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // The length test keeps a backslash at the very end as it is; one before any other
        // character is copied too.
        if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += in[i];
        }
    }
    return CString(out.c_str());
}

} // namespace

PanelHitInfo* CInstMouseArea::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t)
{
    if (!point)
        return nullptr;
    // Whatever answers behind the output wins; the own area and tooltip count only when nothing
    // there does.
    if (CConnectorOut* out = GetOutputConnector(0))
        if (PanelHitInfo* behind = out->L2R_GetMousePositionInfo(id, point))
            return behind;
    const Gdiplus::RectF* area = mouse_steps::PullArea(*this, 1, id);
    if (!area || point->X < area->X || point->X > area->X + area->Width || point->Y < area->Y ||
        point->Y > area->Y + area->Height)
        return nullptr;
    m_hover.cursor = 0;
    CConnectorIn* tip = GetInputConnector(2);
    m_hover.tooltip = WithLineBreaks(tip ? tip->R2L_GetString(id) : CString());
    // The answer is a member that later queries overwrite, so it must be read before the next one.
    return &m_hover;
}

void CInstMouseArea::PassOn(CallId id, CMouseEvent* event)
{
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_Mouse(id, event);
}

void CInstMouseArea::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    if (!event)
        return;
    const int kind = event->kind;
    // These kinds skip the area test, so a drag that has left the area still gets its moves and
    // its release.
    if (kind == mouseLUpCaptured || kind == mouseMove || kind == mouseMoveCaptured) {
        // The claim is read before passing on, so it is one made earlier; in the area branch below
        // it is read afterwards and includes a claim made during this call.
        if (event->claimed)
            event->handled = true;
        PassOn(id, event);
        if (kind == mouseMoveCaptured) {
            // A captured move goes out a second time as a plain move. The copy keeps the caller's
            // event at its own kind, and flags set on the copy do not come back.
            CMouseEvent copy = *event;
            copy.kind = mouseMove;
            PassOn(id, &copy);
        }
        return;
    }
    const Gdiplus::RectF* area = mouse_steps::PullArea(*this, 1, id);
    // Without an area, or outside it, the event stops here and is not passed on.
    if (!area || !mouse_steps::InsideClickArea(*area, event->x, event->y))
        return;
    PassOn(id, event);
    if (event->claimed)
        event->handled = true;
}

void CInstMouseArea::R2L_SetMouseCapture(CallId id, CLink*, int16_t)
{
    if (CConnectorIn* in = GetInputConnector(0))
        in->R2L_SetMouseCapture(id);
}

void CInstMouseArea::R2L_ReleaseMouseCapture(CallId id, int16_t)
{
    if (CConnectorIn* in = GetInputConnector(0))
        in->R2L_ReleaseMouseCapture(id);
}
