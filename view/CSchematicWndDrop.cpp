// The schematic window's part in file drags from other programs: the component under the
// pointer hears the drag as mouse events of kinds 11 to 13 with the dragged paths, and a
// drag it takes is answered with the copy effect. Dropping data that no component takes
// inserts it only where editing is allowed (InsertDroppedData); the plug-ins refuse it.
#include "view/CSchematicWnd.h"

#include "engine/protocol/CMouseEvent.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMutex.h"
#include "platform/window/ClipboardBackend.h"
#include "platform/window/PointerServices.h"
#include "view/CSchematicDropTarget.h"

namespace {

bool OffersInsertable(const COleDataObject* data)
{
    return data && (data->IsDataAvailable(CF_HDROP) || data->IsDataAvailable(CF_TEXT));
}

} // namespace

void CSchematicWnd::RegisterDropTarget()
{
    // The target object is made once and kept, so a later call registers the same one again.
    if (!m_dropTarget)
        m_dropTarget = std::make_unique<CSchematicDropTarget>(*this);
    m_dropTarget->Register(this);
}

// The result is still in zoomed canvas pixels: SendFileDrag passes it on together with the zoom,
// while a hit test needs it divided by the zoom first.
Gdiplus::PointF CSchematicWnd::DragPoint(POINT client) const
{
    const POINT canvas = m_modifier.IntPointFromModule(client);
    return Gdiplus::PointF(float(canvas.x), float(canvas.y));
}

bool CSchematicWnd::SendFileDrag(int kind, const Gdiplus::PointF& canvas)
{
    const float zoom = m_modifier.GetCurrentZoom();
    CSynth* engine = GetEngine();
    if (!engine || m_fileDragTarget.IsEmpty())
        return false;
    // The GUI mutex is held from the liveness check through the event call, so both stand under
    // one lock. A target that is no longer live is sent nothing and counts as refusing.
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    if (!Live(m_fileDragTarget.Get()))
        return false;
    switch (kind) {
    case mouseDragOver: return m_fileDragTarget.SendDragOver(m_draggedFiles, canvas, zoom);
    case mouseDragLeave: return m_fileDragTarget.SendDragLeave(m_draggedFiles, canvas, zoom);
    default: return m_fileDragTarget.SendDrop(m_draggedFiles, canvas, zoom);
    }
}

void CSchematicWnd::UpdateFileDragTarget(const Gdiplus::PointF& canvas, const COleDataObject* data)
{
    // A child window, a drag mode in progress or data without files ends the drag for the
    // component, which hears a leave if it had accepted.
    if (GetChildWindowCount() > 0 || m_dragMode != 0 || !data || !data->IsDataAvailable(CF_HDROP)) {
        if (m_fileTargetAccepts)
            SendFileDrag(mouseDragLeave, canvas);
        m_fileTargetAccepts = false;
        m_fileDragTarget = CInstHandle();
        return;
    }
    const float zoom = m_modifier.GetCurrentZoom();
    // Zoomed pixels become grid units: (120, 60) at zoom 10 is tested at (12, 6).
    CInst* found = HitTest(Gdiplus::PointF(canvas.X / zoom, canvas.Y / zoom));
    if (!found)
        return; // over empty canvas the target and its state stay
    if (found != m_fileDragTarget.Get()) {
        // The leave has to go out before the target is replaced, since SendFileDrag addresses
        // m_fileDragTarget.
        if (m_fileTargetAccepts)
            SendFileDrag(mouseDragLeave, canvas);
        m_fileDragTarget = CInstHandle(found);
    }
    // Asked again even over the same component, so its acceptance can change as the pointer moves.
    m_fileTargetAccepts = SendFileDrag(mouseDragOver, canvas);
}

DROPEFFECT CSchematicWnd::OnFilesDragEnter(COleDataObject* data, DWORD keys, POINT client)
{
    // The paths are read once here; the later events of the drag reuse this list until
    // OnFilesDragLeave empties it.
    m_draggedFiles = data ? data->GetFileNames() : std::vector<CString>();
    return OnFilesDragOver(data, keys, client);
}

DROPEFFECT CSchematicWnd::OnFilesDragOver(COleDataObject* data, DWORD, POINT client)
{
    UpdateFileDragTarget(DragPoint(client), data);
    if (m_fileTargetAccepts)
        return DROPEFFECT_COPY;
    if (!m_editFlag || !IsEditingAllowed())
        return DROPEFFECT_NONE;
    return OffersInsertable(data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CSchematicWnd::OnFilesDrop(COleDataObject* data, DROPEFFECT, POINT client)
{
    const Gdiplus::PointF canvas = DragPoint(client);
    UpdateFileDragTarget(canvas, data);
    if (m_fileTargetAccepts) {
        const bool handled = SendFileDrag(mouseDrop, canvas);
        // The accept flag is still set, so the component hears a leave after its drop before
        // target and paths are cleared.
        OnFilesDragLeave();
        return handled ? TRUE : FALSE;
    }
    if (!m_editFlag || !IsEditingAllowed() || !OffersInsertable(data))
        return FALSE;
    return InsertDroppedData(data, client) ? TRUE : FALSE;
}

void CSchematicWnd::OnFilesDragLeave()
{
    if (m_fileTargetAccepts) {
        // The leave comes without a position, so the pointer's current one is used.
        POINT cursor = GetPointerPos();
        ScreenToClient(&cursor);
        SendFileDrag(mouseDragLeave, DragPoint(cursor));
    }
    m_fileTargetAccepts = false;
    m_fileDragTarget = CInstHandle();
    m_draggedFiles.clear();
}
