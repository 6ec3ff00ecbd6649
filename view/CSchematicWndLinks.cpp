// Link editing by mouse in the schematic editor: links dragged from outputs, an input's
// last link picked up and dropped elsewhere (or into empty canvas, which deletes it), the
// Ctrl-drop that makes a component suiting the connector's type and links it, bend points
// dragged, inserted, deleted and straightened, and the hover of connectors and links.
// Every change is one undoable action through PerformAction. None of it runs with the
// edit flag clear or in run-time panel mode, so the plug-ins never reach it.
#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/types/ConnectorType.h"
#include "editor/actions/CActionChangeLinkPoints.h"
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionDeleteTopLink.h"
#include "editor/actions/CActionMoveLink.h"
#include "editor/actions/CActionMoveLinkPos.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CLink.h"
#include "platform/win/KeyState.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Values of m_dragMode, where 0 means that no drag runs. OnKeyDown and OnKeyUp compare with the
// plain number 3, so the two must stay equal.
constexpr int kLinkDrag = 3;
constexpr int kBendDrag = 4;
// Kinds below this number stand for a module output of a given connector type, coded as -2000
// minus the type. Type 5 becomes -2005, and MakeDropPreview gets the 5 back with the same
// subtraction.
constexpr int kModuleOutputKinds = -2000;
constexpr int kModuleTypeId = 1;
constexpr int kRubyTypeId = 1110;
constexpr int kModuleOutputTypeId = 139;
// Paint rounds a tooltip's hiding may leave queued; a window that keeps asking for more
// is not waited for.
constexpr int kMaxPaintRounds = 8;

struct ConnectorKind {
    int connectorType;
    int kind;
};

// What a Ctrl-drop makes for a connector type: component type ids, or negative kinds
// for the toolbox's readouts and the Ruby component given the type.
constexpr std::array<ConnectorKind, 15> kDropKinds{{
    {ctString, 88},
    {ctFloat, 11},
    {ctInt, 29},
    {ctPoly, -5},
    {ctMono, -6},
    {ctView, -7},
    {ctArea, 130},
    {ctTrigger, -9},
    {ctBoolean, 406},
    {ctBitmap, -16},
    {ctFloatArray, 236},
    {ctIntArray, 236},
    {ctStringArray, 236},
    {ctStream, -39},
    {ctValue, -51},
}};

bool Held(int vk) { return GetKeyState(vk) < 0; }

// A rectangle with a NaN size also counts as having no area, because comparisons with NaN are
// false.
bool HasArea(const Gdiplus::RectF& r) { return r.Width > 0 && r.Height > 0; }

// A rectangle without area is left out of the union. A default one sits at (0, 0) and would
// otherwise stretch the repaint to the window's corner.
Gdiplus::RectF Join(const Gdiplus::RectF& a, const Gdiplus::RectF& b)
{
    if (!HasArea(a))
        return b;
    if (!HasArea(b))
        return a;
    Gdiplus::RectF u;
    Gdiplus::RectF::Union(u, a, b);
    return u;
}

// The list must hold at least one point, as the first one seeds the limits. The margin goes on all
// four sides: (10, 10) and (30, 20) with a margin of 4 give a rectangle at (6, 6), 28 wide and 18
// high.
Gdiplus::RectF Spanning(std::initializer_list<Gdiplus::PointF> points, float grow)
{
    float left = points.begin()->X, top = points.begin()->Y, right = left, bottom = top;
    for (const Gdiplus::PointF& p : points) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    return Gdiplus::RectF(left - grow, top - grow, right - left + 2 * grow, bottom - top + 2 * grow);
}

// How far down the preview draws its component: a module below its label, the edit and
// Ruby kinds below their captions.
float PreviewDrop(int type, bool module, float zoom)
{
    if (module)
        return 2 * zoom;
    switch (type) {
    case 11: case 29: case 88: case 236: case 406: case kRubyTypeId: return 3 * zoom;
    default: return zoom;
    }
}

} // namespace

// Zero means that no component suits the type, and both callers then make nothing. Several types
// may share a kind, as the three array types share 236.
int CSchematicWnd::GetComponentForConnectorType(int connectorType)
{
    const auto* row = std::find_if(kDropKinds.begin(), kDropKinds.end(),
                                   [&](const ConnectorKind& r) { return r.connectorType == connectorType; });
    return row == kDropKinds.end() ? 0 : row->kind;
}

// True when the point falls on the panel of a selected module whose panel is being edited. Such a
// press or hover belongs to the panel's items, not to connectors or links.
bool CSchematicWnd::IsOnEditedPanel(const CInstHandle& c, const Gdiplus::PointF& canvas) const
{
    return c.IsModule() && m_modifier.IsSelected(c) && !c.IsEditablePanelModule() &&
           c.IsPointInPanel(canvas, m_modifier.GetCurrentZoom());
}

// True means the press was used up here; false leaves it to the caller's other handling. The
// targets are tried in a fixed order: resize handle, connector, selected component or edited
// panel, and last a link.
bool CSchematicWnd::BeginLinkGesture(POINT client)
{
    if (!m_editFlag || m_modifier.IsRuntimePanelMode() || m_dragMode != 0 || !GetEngine())
        return false;
    // Left Alt pans and a hovered action-panel item runs at the release: neither is a
    // link's press.
    if (Held(VK_LMENU) || m_drag.hoveredActionIndex != -1)
        return false;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF view(float(client.x), float(client.y));
    // PointFromModule turns a window point into a canvas point, and PointToModule goes the other
    // way. Drag ends are kept in window points, while hit tests need canvas points.
    const Gdiplus::PointF canvas = m_modifier.PointFromModule(view);
    CInstHandle c;
    const bool onComponent = m_modifier.HitTestComponent(canvas, &c);
    if (onComponent) {
        const bool onHandle = c.HitTestResizeHandle(canvas, z);
        // A connector starts a drag even on a selected component, so this has to run before the
        // selection test, which gives the press away.
        if (!onHandle && BeginConnectorDrag(c, canvas, client))
            return true;
        if (onHandle || m_modifier.IsSelected(c) || IsOnEditedPanel(c, canvas))
            return false;
    }
    // This is also reached over an unselected component, so a link running across one can still be
    // clicked.
    CLink* link = FindLinkAt(canvas);
    if (!link)
        return false;
    ClickLink(link, canvas);
    // Over a component a delete or straighten leaves the press to the component.
    return !onComponent || m_dragMode == kBendDrag;
}

// An output starts a new link from itself. A linked input picks up its last link, so the drawn
// line starts at that link's far output while the press point stays on the input. That press point
// later tells the two cases apart.
bool CSchematicWnd::BeginConnectorDrag(const CInstHandle& c, const Gdiplus::PointF& canvas, POINT client)
{
    const float z = m_modifier.GetCurrentZoom();
    const int i = c.HitTestConnectors(canvas, z);
    Gdiplus::PointF start;
    if (c.IsOutputIndex(i)) {
        start = m_modifier.PointToModule(c.GetConnectorPosition(i, z));
        m_linkSource = c;
        m_linkSourceIndex = i;
    } else if (c.IsValidInputIndex(i) && c.IsInputLinked(i)) {
        const CLinkHandle link = c.GetLastInputLink(i);
        // The geometry functions work in unscaled units, so the position is multiplied by the zoom
        // before it becomes a window point: (12, 5) at zoom 10 is (120, 50).
        const Gdiplus::PointF source = LinkGeom_GetOutputPosition(link);
        start = m_modifier.PointToModule(Gdiplus::PointF(source.X * z, source.Y * z));
        // A link without a start connector gives an empty source handle, for which
        // DraggedConnectorType answers 0.
        m_linkSource = CInstHandle(link.Get()->GetStart() ? link.Get()->GetStart()->GetOwner() : nullptr);
        m_linkSourceIndex = LinkGeom_GetStartOrdinal(link);
    } else {
        return false;
    }
    BeginLinkDrag(start, Gdiplus::PointF(float(client.x), float(client.y)));
    return true;
}

void CSchematicWnd::BeginLinkDrag(const Gdiplus::PointF& start, const Gdiplus::PointF& press)
{
    if (m_buffersStale) {
        RecreateBuffers();
        m_buffersStale = false;
    }
    if (m_toolTip.IsActive()) {
        HideHoverTip();
        // Only the paints the hidden tip leaves run now: input waiting in the queue is
        // not handled inside this press.
        const int mode = GetRunMode();
        // Run modes 4 and 5 skip this. The loop has no body because PaintDueNow does the work in
        // its condition, and it ends at the first round that reports nothing painted, or after
        // eight.
        if (mode != 4 && mode != 5)
            if (WindowLayer* layer = WindowLayer::Existing())
                for (int round = 0; round < kMaxPaintRounds && layer->Dispatcher().PaintDueNow(); ++round) {
                }
    }
    // The mode must be set before OnLinkDrag below, which returns at once in any other mode.
    m_dragMode = kLinkDrag;
    m_drag.linkStart = start;
    // The anchor is a canvas point and linkStart a window point. The anchor is hit-tested again on
    // each move and at the drop to find the connector where the drag began.
    m_drag.linkAnchor = m_modifier.PointFromModule(press);
    m_drag.linkDropAllowed = true;
    OnLinkDrag(press, press);
    UpdateLinkDropPreview();
}

// Takes window points. The drop is allowed again at each call and then refused over an output or
// an input that cannot take the link. Over an input that can, the end snaps to the connector.
void CSchematicWnd::OnLinkDrag(const Gdiplus::PointF& previous, const Gdiplus::PointF& point)
{
    if (m_dragMode != kLinkDrag)
        return;
    const float z = m_modifier.GetCurrentZoom();
    m_drag.linkEnd = point;
    m_drag.linkDropAllowed = true;
    const Gdiplus::PointF end = m_modifier.PointFromModule(point);
    CInstHandle target;
    int index = -1;
    if (m_modifier.HitTestConnector(end, &target, &index) && index >= 0) {
        if (target.IsValidInputIndex(index)) {
            CInstHandle anchor;
            int anchorIndex = -1;
            // Over the input it was picked up from, the link itself is found by FindLink and would
            // look like a duplicate. This test lets it be put back there.
            const bool same = m_modifier.HitTestConnector(m_drag.linkAnchor, &anchor, &anchorIndex) &&
                              anchor == target && anchorIndex == index;
            // The output the link comes from is the one remembered at the press: its
            // position may lie on its component's edge, where no hit test finds it.
            const bool allowed = m_modifier.CanLinkConnectors(m_linkSource, m_linkSourceIndex, target, index) &&
                                 (same || !target.FindLink(index, m_linkSource, m_linkSourceIndex));
            if (allowed)
                m_drag.linkEnd = m_modifier.PointToModule(target.GetConnectorPosition(index, z));
            else
                m_drag.linkDropAllowed = false;
        } else {
            m_drag.linkDropAllowed = false;
        }
    }
    CInstHandle source;
    int sourceIndex = -1;
    if (!m_modifier.HitTestConnector(m_drag.linkAnchor, &source, &sourceIndex) || sourceIndex < 0) {
        // The connector the drag came from went away.
        EndLinkDrag(point);
        return;
    }
    // The preview comes before the repaint because LinkDragArea measures the picture that is
    // current at that moment.
    UpdateLinkDropPreview();
    RedrawClientRect(LinkDragArea(previous, m_drag.linkEnd));
}

// The result is in window units and covers the line at both its previous and its new end, plus the
// preview picture at both places.
Gdiplus::RectF CSchematicWnd::LinkDragArea(const Gdiplus::PointF& previous, const Gdiplus::PointF& point) const
{
    const float z = m_modifier.GetCurrentZoom();
    Gdiplus::RectF area = Spanning({m_drag.linkStart, previous, point}, 2 * z);
    CInstHandle anchor;
    int index = -1;
    if (m_modifier.HitTestConnector(m_drag.linkAnchor, &anchor, &index) && anchor.IsValidInputIndex(index)) {
        // A picked-up link keeps its bend points: its old and new shape both go.
        const Gdiplus::RectF shape = LinkGeom_GetBounds(anchor.GetLastInputLink(index), z);
        // Link bounds are in canvas units, so the origin is subtracted to bring them into the
        // window. The margin of two squares per side matches that of the line.
        const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
        area = Join(area, Gdiplus::RectF(shape.X - o.X - 2 * z, shape.Y - o.Y - 2 * z, shape.Width + 4 * z,
                                         shape.Height + 4 * z));
    }
    if (const Gdiplus::Bitmap* preview = m_dropPreviewBitmap.get()) {
        const float w = float(preview->GetWidth()) + 2 * z, h = float(preview->GetHeight()) + 4 * z;
        for (const Gdiplus::PointF& at : {previous, point})
            area = Join(area, Gdiplus::RectF(at.X - 4 * z, at.Y - 4 * z, w, h));
    }
    return area;
}

// The mode is cleared first so that UpdateLinkDropPreview frees the picture. The source is cleared
// after the commit, which still reads it to learn the type of a picked-up link.
void CSchematicWnd::EndLinkDrag(const Gdiplus::PointF& point)
{
    m_dragMode = 0;
    UpdateLinkDropPreview();
    if (m_drag.linkDropAllowed)
        CommitLinkDrag(m_drag.linkAnchor, m_modifier.PointFromModule(point));
    m_linkSource = CInstHandle();
    m_linkSourceIndex = -1;
    ClearConnectorHover();
    Redraw();
}

// This is the type of the output the link comes from, also when the drag began at an input.
int CSchematicWnd::DraggedConnectorType() const
{
    return m_linkSource.IsEmpty() ? 0 : m_linkSource.GetConnectorType(m_linkSourceIndex);
}

// Both ends are looked up again from their canvas points. What the anchor hits decides the case:
// an input moves, reorders or deletes an existing link, and an output creates a new one.
void CSchematicWnd::CommitLinkDrag(const Gdiplus::PointF& anchor, const Gdiplus::PointF& end)
{
    CInstHandle src, dst;
    int si = -1, di = -1;
    if (!m_modifier.HitTestConnector(anchor, &src, &si) || si < 0)
        return;
    if (!m_modifier.HitTestConnector(end, &dst, &di))
        di = -1;
    const float z = m_modifier.GetCurrentZoom();
    const bool ctrl = Held(VK_CONTROL);
    if (src.IsValidInputIndex(si)) {
        // A successful creation fills in dst and sets di to 0, so the tests below see a normal
        // drop on a connector. If nothing could be made, di stays negative and the picked-up link
        // is deleted as in a plain drop on empty canvas.
        if (di < 0 && ctrl)
            CreateComponentForLink(end, z, DraggedConnectorType(), dst, di);
        if (di < 0)
            PerformAction(std::make_unique<CActionDeleteTopLink>(&m_modifier, src, si));
        else if (dst == src && di == si)
            PerformAction(std::make_unique<CActionMoveLinkPos>(&m_modifier, src, si, -1, 0));
        else
            PerformAction(std::make_unique<CActionMoveLink>(&m_modifier, src, si, dst, di));
        return;
    }
    if (!src.IsOutputIndex(si))
        return;
    if (di < 0 && ctrl)
        CreateComponentForLink(end, z, src.GetConnectorType(si), dst, di);
    // A new link dropped on nothing leaves no trace, unlike a picked-up one, which is deleted.
    if (di < 0)
        return;
    PerformAction(std::make_unique<CActionCreateNewLink>(&m_modifier, src, si, dst, di, false, false));
}

void CSchematicWnd::CreateComponentForLink(const Gdiplus::PointF& end, float zoom, int connectorType,
                                           CInstHandle& handle, int& index)
{
    // With Shift the kind is a module output of the dragged type, for example -2005 for type 5;
    // without it the table decides. UpdateLinkDropPreview makes the same choice, and both must
    // change together or the preview shows something else than the drop creates.
    const int kind = Held(VK_SHIFT) ? kModuleOutputKinds - connectorType : GetComponentForConnectorType(connectorType);
    if (kind == 0)
        return;
    const POINT at{LONG(end.X), LONG(end.Y - zoom)};
    CInst* made = CreateComponentForKind(at, kind);
    if (!made)
        return;
    handle = CInstHandle(made);
    // The link goes to the first connector of the new component. On the early returns above,
    // handle and index keep the caller's values, which is how the caller sees the failure.
    index = 0;
    InsertHandles({handle});
}

// Builds the component inside a temporary module, draws it into a bitmap and hands over just the
// bitmap. The schematic is not touched. Null means there is no picture, and the drop itself can
// still work.
std::unique_ptr<Gdiplus::Bitmap> CSchematicWnd::MakeDropPreview(int kind, float zoom) const
{
    int type = kind, connectorType = 0;
    // These two kinds are shown as the Ruby component with its first connector set to the negated
    // kind: -51 gives type 51.
    if (kind == -7 || kind == -51) {
        type = kRubyTypeId;
        connectorType = -kind;
    } else if (kind < kModuleOutputKinds) {
        type = kModuleOutputTypeId;
        connectorType = kModuleOutputKinds - kind;
    } else if (kind < 0) {
        // The toolbox's readouts are modules read from its files: no picture of them here.
        return nullptr;
    }
    std::unique_ptr<CInst> scratch(CreateInstByTypeId(kModuleTypeId, nullptr, nullptr, 0, 0));
    // The module test must precede the static_cast below, which checks nothing itself.
    if (!scratch || !scratch->IsModule())
        return nullptr;
    CInst* made = static_cast<CInstCustom*>(scratch.get())->CreateComponentAt(0, 0, type, zoom);
    if (!made)
        return nullptr;
    const CInstHandle component(made);
    if (connectorType)
        component.SetConnectorType(0, connectorType);
    const Gdiplus::RectF r = component.GetScaledRect(zoom);
    // Four squares are added in each direction and the size is rounded up. A component of 60 by 30
    // at zoom 10 gives a bitmap of 100 by 70.
    const INT w = INT(std::ceil(r.Width + 4 * zoom)), h = INT(std::ceil(r.Height + 4 * zoom));
    if (w <= 0 || h <= 0)
        return nullptr;
    auto picture = std::make_unique<Gdiplus::Bitmap>(w, h, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(picture.get());
        component.DrawInWindow(&g, zoom,
                               Gdiplus::PointF(r.X - 4 * zoom, r.Y - PreviewDrop(type, component.IsModule(), zoom)));
    }
    return picture;
}

// Keeps the preview in step with the drag mode, the keys and the connector under the end. The
// picture is made once and reused until Shift changes or the drag ends. m_drag.dropPreview is a
// plain pointer to it and must be cleared whenever the bitmap is.
void CSchematicWnd::UpdateLinkDropPreview()
{
    m_drag.dropPreviewActive = false;
    CInstHandle under;
    int index = -1;
    const bool overConnector =
        m_modifier.HitTestConnector(m_modifier.PointFromModule(m_drag.linkEnd), &under, &index) && index >= 0;
    if (m_dragMode != kLinkDrag || overConnector || !Held(VK_CONTROL)) {
        // Over a connector or with Ctrl up, the preview is just inactive and its picture is kept
        // for later in the same drag. The end of the drag frees it.
        if (m_dragMode != kLinkDrag) {
            m_dropPreviewBitmap.reset();
            m_drag.dropPreview = nullptr;
        }
        return;
    }
    m_drag.dropPreviewActive = true;
    const bool shift = Held(VK_SHIFT);
    const float z = m_modifier.GetCurrentZoom();
    if (shift != m_dropPreviewShift) {
        m_dropPreviewShift = shift;
        if (m_dropPreviewBitmap) {
            // The old picture's area is repainted before the reset, as LinkDragArea can no longer
            // know its size afterwards.
            RedrawClientRect(LinkDragArea(m_drag.linkEnd, m_drag.linkEnd));
            m_dropPreviewBitmap.reset();
            m_drag.dropPreview = nullptr;
        }
    }
    if (m_dropPreviewBitmap)
        return;
    const int type = DraggedConnectorType();
    const int kind = shift ? kModuleOutputKinds - type : GetComponentForConnectorType(type);
    if (kind == 0)
        return;
    m_dropPreviewBitmap = MakeDropPreview(kind, z);
    m_drag.dropPreview = m_dropPreviewBitmap.get();
}

// Ctrl alone deletes the link, Shift alone straightens it. No modifier, or both together, starts a
// bend drag.
void CSchematicWnd::ClickLink(CLink* link, const Gdiplus::PointF& canvas)
{
    const bool ctrl = Held(VK_CONTROL), shift = Held(VK_SHIFT);
    if (ctrl && !shift) {
        // The area is read from the hovered link, so this must come before the link is deleted.
        RedrawClientRect(GetHoveredLinkRect());
        DeleteHoveredLink(link);
        m_hover.linkPhase = 0;
        LinkRefresh();
    } else if (shift && !ctrl) {
        // A link without bend points is already straight, so no action is performed for it.
        // Otherwise the action gets the present points as the old state and an empty list as the
        // new one.
        if (LinkGeom_HasPoints(CLinkHandle(link))) {
            const float z = m_modifier.GetCurrentZoom();
            PerformAction(std::make_unique<CActionChangeLinkPoints>(
                &m_modifier, CLinkHandle(link), LinkGeom_GetScaledPoints(CLinkHandle(link), z),
                std::vector<Gdiplus::PointF>()));
        }
        LinkRefresh();
    } else {
        BeginBendPointDrag(link, canvas);
    }
}

void CSchematicWnd::BeginBendPointDrag(CLink* link, const Gdiplus::PointF& point)
{
    if (m_buffersStale) {
        RecreateBuffers();
        m_buffersStale = false;
    }
    ClearSelectionAndWalk();
    Redraw();
    const float z = m_modifier.GetCurrentZoom();
    m_dragMode = kBendDrag;
    m_drag.bentLink = link;
    // The points are saved before a new one may be inserted below. The action at the end thus
    // receives the shape from before the press, without the inserted point.
    m_savedBendPoints = LinkGeom_GetScaledPoints(CLinkHandle(link), z);
    // A bend point within half a square of the press is taken hold of; if there is none, a new one
    // is inserted at the press.
    m_bendPointIndex = LinkGeom_HitTestPoint(CLinkHandle(link), point, z * 0.5f, z);
    if (m_bendPointIndex < 0)
        m_bendPointIndex = LinkGeom_InsertPoint(CLinkHandle(link), point, z);
    OnBendPointDrag(point);
}

// Takes a canvas point and moves the link's point directly. No action is performed during the
// drag; EndBendPointDrag makes a single one for the whole movement.
void CSchematicWnd::OnBendPointDrag(const Gdiplus::PointF& point)
{
    CLink* link = m_drag.bentLink;
    if (!link || m_bendPointIndex < 0)
        return;
    const float z = m_modifier.GetCurrentZoom();
    // The bounds are taken before and after the move, because the repaint must also erase the old
    // shape.
    const Gdiplus::RectF before = LinkGeom_GetBounds(CLinkHandle(link), z);
    LinkGeom_MovePoint(CLinkHandle(link), m_bendPointIndex, point, z);
    Gdiplus::RectF area = Join(before, LinkGeom_GetBounds(CLinkHandle(link), z));
    area.Inflate(z, z);
    RedrawArea(ToClientRect(area));
}

void CSchematicWnd::EndBendPointDrag()
{
    m_dragMode = 0;
    CLink* link = m_drag.bentLink;
    // Despite its name this says that a point was held, not that it changed place: a press and
    // release without movement also performs the action.
    const bool moved = m_bendPointIndex >= 0;
    m_bendPointIndex = -1;
    m_drag.bentLink = nullptr;
    if (link && moved) {
        const float z = m_modifier.GetCurrentZoom();
        PerformAction(std::make_unique<CActionChangeLinkPoints>(&m_modifier, CLinkHandle(link),
                                                                std::move(m_savedBendPoints),
                                                                LinkGeom_GetScaledPoints(CLinkHandle(link), z)));
    }
    // The saved points were either moved into the action or not needed, and the clear leaves the
    // list empty in both cases.
    m_savedBendPoints.clear();
    Redraw();
}

// The two drags expect different units: the link drag takes window points, the bend drag a canvas
// point. False means that neither is running.
bool CSchematicWnd::FollowLinkGesture(POINT previous, POINT client)
{
    const Gdiplus::PointF point(float(client.x), float(client.y));
    if (m_dragMode == kLinkDrag) {
        OnLinkDrag(Gdiplus::PointF(float(previous.x), float(previous.y)), point);
        return true;
    }
    if (m_dragMode == kBendDrag) {
        OnBendPointDrag(m_modifier.PointFromModule(point));
        return true;
    }
    return false;
}

bool CSchematicWnd::EndLinkGesture(POINT client)
{
    if (m_dragMode == kLinkDrag) {
        EndLinkDrag(Gdiplus::PointF(float(client.x), float(client.y)));
        return true;
    }
    if (m_dragMode == kBendDrag) {
        EndBendPointDrag();
        return true;
    }
    return false;
}

// Compares pointers and never reads through the link, so it can also be asked about one that no
// longer exists.
bool CSchematicWnd::IsShownLink(const CLink* link) const
{
    const std::vector<CLink*> links = m_modifier.GetLinks();
    return link && std::find(links.begin(), links.end(), link) != links.end();
}

CLink* CSchematicWnd::FindLinkAt(const Gdiplus::PointF& canvas) const
{
    const float z = m_modifier.GetCurrentZoom();
    const std::vector<CLink*> links = m_modifier.GetLinks();
    // Where links cross, the hovered one keeps the hit for as long as the point is on its path, so
    // a click acts on the link shown as hovered. Its place in the current list is checked before
    // the pointer is used.
    if (CLink* hovered = m_hover.hoveredLink; hovered && m_hover.linkHovering &&
                                              std::find(links.begin(), links.end(), hovered) != links.end() &&
                                              LinkGeom_IsOnPath(CLinkHandle(hovered), canvas, z))
        return hovered;
    const auto found = std::find_if(links.begin(), links.end(),
                                    [&](CLink* link) { return LinkGeom_IsOnPath(CLinkHandle(link), canvas, z); });
    return found == links.end() ? nullptr : *found;
}

void CSchematicWnd::UpdateLinkHovers(POINT client)
{
    if (m_modifier.IsRuntimePanelMode() || !GetEngine())
        return;
    // The connector goes first because UpdateLinkHover reads its result: a hovered connector
    // suppresses the link hover.
    UpdateConnectorHover(client);
    UpdateLinkHover(client);
}

void CSchematicWnd::UpdateLinkHover(POINT client)
{
    if (m_hover.linkHovering && !IsShownLink(m_hover.hoveredLink)) {
        // An edit took the hovered link away (an undo, a deleted component): its area
        // went with the redraw of that edit.
        m_hover.linkHovering = false;
        m_hover.hoveredLink = nullptr;
        m_hover.linkPhase = 0;
    }
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF canvas = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    CInstHandle c;
    const bool onComponent = m_modifier.HitTestComponent(canvas, &c);
    const bool onHandle = onComponent && c.HitTestResizeHandle(canvas, z);
    const bool onSelected = onComponent && !onHandle && m_modifier.IsSelected(c);
    CLink* link = nullptr;
    // A link hovers only with no drag running, no left Alt in the editor, no action-panel item,
    // and no resize handle, selected component or connector at the point. These conditions follow
    // the order in which a press is handed out.
    if (m_dragMode == 0 && !(m_editFlag && Held(VK_LMENU)) && !onHandle && !onSelected &&
        m_drag.hoveredActionIndex == -1 && !m_hover.connectorHovering)
        link = FindLinkAt(canvas);
    if (!link) {
        if (m_hover.linkHovering) {
            // The rectangle must be read while the flag is still set, since GetHoveredLinkRect
            // returns an empty one once it is clear.
            const Gdiplus::RectF old = GetHoveredLinkRect();
            m_hover.linkHovering = false;
            m_hover.linkPhase = 0;
            RedrawClientRect(old);
        }
        return;
    }
    if (m_panelReleased || m_buffersStale) {
        RecreateBuffers();
        m_panelReleased = false;
        m_buffersStale = false;
    }
    // The phase restarts just for a different link, so moving along the same one does not reset it
    // on each mouse move.
    if (!m_hover.linkHovering || m_hover.hoveredLink != link) {
        if (m_hover.linkHovering)
            RedrawClientRect(GetHoveredLinkRect());
        m_hover.hoveredLink = link;
        m_hover.linkPhase = 0;
        m_hover.linkHovering = true;
    }
    // The rectangle is taken on both sides of the NearestPoint call, which changes the hover
    // point, so the repaint covers the state before and after it.
    Gdiplus::RectF area = GetHoveredLinkRect();
    LinkGeom_NearestPoint(CLinkHandle(link), canvas, z, m_hover.linkPoint, m_hover.linkNormal);
    area = Join(area, GetHoveredLinkRect());
    RedrawClientRect(area);
}

// Window coordinates: the link's shape without the origin, joined with its readout and widened by
// one square. It is empty when no link is hovered.
Gdiplus::RectF CSchematicWnd::GetHoveredLinkRect() const
{
    if (!m_hover.linkHovering || !m_hover.hoveredLink)
        return {};
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::RectF shape = LinkGeom_GetBounds(CLinkHandle(m_hover.hoveredLink), z);
    Gdiplus::RectF r = Join(Gdiplus::RectF(shape.X - o.X, shape.Y - o.Y, shape.Width, shape.Height),
                            GetLinkReadoutRect());
    r.Inflate(z, z);
    return Gdiplus::RectF(std::floor(r.X), std::floor(r.Y), std::ceil(r.Width), std::ceil(r.Height));
}

void CSchematicWnd::UpdateConnectorHover(POINT client)
{
    // A component an edit took out of the module stays alive for its undo, but its
    // connectors are no longer there to hover.
    if (m_hover.connectorHovering && (!m_hover.hoveredConnector || !Live(m_hover.hoveredConnector->GetOwner())))
        ClearConnectorHover();
    Gdiplus::RectF area = m_hover.connectorHovering ? GetHoveredConnectorRect() : Gdiplus::RectF();
    CConnectorBase* found = nullptr;
    // Connectors hover during a link drag too, so that an input can show itself as a target. A
    // bend drag turns the hover off.
    if ((m_dragMode == 0 || m_dragMode == kLinkDrag) && !(m_editFlag && Held(VK_LMENU)) &&
        m_drag.hoveredActionIndex == -1) {
        const float z = m_modifier.GetCurrentZoom();
        const Gdiplus::PointF canvas =
            m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
        CInstHandle c;
        if (m_modifier.HitTestComponent(canvas, &c) && !c.HitTestResizeHandle(canvas, z) &&
            !IsOnEditedPanel(c, canvas))
            found = c.GetConnectorAt(canvas, z);
    }
    // A connector that stays hovered is not set again, since SetHoveredConnector would restart its
    // phase.
    if (found && (!m_hover.connectorHovering || found != m_hover.hoveredConnector))
        SetHoveredConnector(found);
    else if (!found && m_hover.connectorHovering)
        ClearConnectorHover();
    if (m_hover.connectorHovering)
        area = Join(area, GetHoveredConnectorRect());
    // With nothing hovered before or after, the area is empty and RedrawClientRect ignores it.
    RedrawClientRect(area);
}

void CSchematicWnd::SetHoveredConnector(CConnectorBase* connector)
{
    m_hover.connectorHovering = connector != nullptr;
    m_hover.hoveredConnector = connector;
    const bool linked = connector && connector->GetLinkCount() > 0;
    // With no drag running an output is usable, and an input is when it has a link to pick up.
    // During a link drag only inputs are, because the drop needs one.
    m_hover.connectorUsable = connector && ((m_dragMode == 0 && (connector->IsOutput() || linked)) ||
                                            (m_dragMode == kLinkDrag && connector->IsInput()));
    m_hover.connectorMarked = linked || (connector && m_dragMode == kLinkDrag && connector->IsInput());
    m_hover.connectorPhase = 0;
}

void CSchematicWnd::ClearConnectorHover()
{
    m_hover.connectorHovering = false;
    m_hover.hoveredConnector = nullptr;
    m_hover.connectorUsable = false;
    m_hover.connectorMarked = false;
    m_hover.connectorPhase = 0;
}

Gdiplus::RectF CSchematicWnd::GetHoveredConnectorRect() const
{
    if (!m_hover.connectorHovering)
        return {};
    Gdiplus::RectF r = Join(GetConnectorRect(), GetConnectorReadoutRect());
    // This test must come before the inflate, which would turn an empty rectangle into one two
    // squares wide.
    if (!HasArea(r))
        return {};
    const float z = m_modifier.GetCurrentZoom();
    r.Inflate(z, z);
    return Gdiplus::RectF(std::floor(r.X), std::floor(r.Y), std::ceil(r.Width), std::ceil(r.Height));
}

void CSchematicWnd::RedrawClientRect(const Gdiplus::RectF& r)
{
    // Empty rectangles and those with NaN or infinite edges are dropped. The right and bottom are
    // checked as well, because a finite position plus a finite size can still overflow to
    // infinity.
    if (!HasArea(r) || !std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.GetRight()) ||
        !std::isfinite(r.GetBottom()))
        return;
    // Converting a float beyond the range of LONG is undefined, and 1e9 stays below its maximum of
    // about 2.1e9. Edges are rounded outwards, so 10.3 to 20.2 repaints 10 to 21.
    const auto pixel = [](float v) { return LONG(std::clamp(v, -1e9f, 1e9f)); };
    RedrawArea(RECT{pixel(std::floor(r.X)), pixel(std::floor(r.Y)), pixel(std::ceil(r.GetRight())),
                    pixel(std::ceil(r.GetBottom()))});
}
