// The schematic window's hover update: after every press, move and release it chooses the
// cursor and the tooltip for what lies under the pointer. In the plug-ins only the panels'
// own hover answers and the arrow remain; the editor's answers (links, connectors, labels,
// the action panel, the selection's status texts) come with editing.
#include "view/CSchematicWnd.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/win/KeyState.h"
#include "platform/window/CursorTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A panel's hover answer kind and the cursor it shows.
struct HitKindCursor {
    int kind;
    unsigned cursor;
};
constexpr HitKindCursor kHitKindCursors[] = {
    {1, 5000}, {2, kCursorArrow}, {3, 5007}, {4, 5012},  {5, 5018},  {6, 5021},  {7, 5008},
    {8, 5022}, {9, 5023},         {10, 5006}, {11, 5005}, {12, 5003}, {13, 5004}, {14, 5019},
};
constexpr unsigned kOtherHitKindCursor = 5011;

// Cursors of the drag modes that fix one whatever lies under the pointer.
struct DragModeCursor {
    int mode;
    unsigned cursor;
};
constexpr DragModeCursor kDragModeCursors[] = {
    {1, 5005}, {4, 5001}, {6, kCursorSizeNwse}, {7, kCursorArrow}, {12, 5001},
};
constexpr unsigned kAltPanCursor = 5006;

// A tip shows only over a rectangle wider and taller than this.
constexpr float kTipExtent = 1.1920929e-7f;

LONG Round(float v) { return LONG(std::lround(v)); }

} // namespace

unsigned CSchematicWnd::CursorForHitKind(int kind)
{
    const auto* row = std::find_if(std::begin(kHitKindCursors), std::end(kHitKindCursors),
                                   [kind](const HitKindCursor& r) { return r.kind == kind; });
    return row == std::end(kHitKindCursors) ? kOtherHitKindCursor : row->cursor;
}

void CSchematicWnd::UpdateHoverInfo(POINT client)
{
    unsigned cursor = kCursorArrow;
    CString tip;
    Gdiplus::RectF tipRect;
    const auto* fixed = std::find_if(std::begin(kDragModeCursors), std::end(kDragModeCursors),
                                     [this](const DragModeCursor& r) { return r.mode == m_dragMode; });
    if (fixed != std::end(kDragModeCursors)) {
        cursor = fixed->cursor;
    } else if (m_editFlag && GetKeyState(VK_LMENU) < 0) {
        cursor = kAltPanCursor;
    } else if (m_dragMode == 0) {
        Gdiplus::PointF p = GridPoint(client);
        if (CInst* c = HitTest(p)) {
            if (PanelHitInfo* answer = c->SchematicHitTest(&p)) {
                cursor = CursorForHitKind(answer->cursor);
                tip = answer->tooltip;
                const float z = m_modifier.GetCurrentZoom();
                c->GetBoundingRect(&tipRect, z);
                const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
                tipRect.X -= origin.X;
                tipRect.Y -= origin.Y;
            }
        }
    }
    m_cursorId = cursor;
    SetCursor(cursor);
    if (tip.IsEmpty() || !(tipRect.Width > kTipExtent) || !(tipRect.Height > kTipExtent)) {
        HideHoverTip();
        return;
    }
    ShowHoverTip(tip, RECT{Round(tipRect.X), Round(tipRect.Y), Round(tipRect.X + tipRect.Width),
                           Round(tipRect.Y + tipRect.Height)});
}
