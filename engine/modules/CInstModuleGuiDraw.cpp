// The module panel's drawing and mouse routing: painting the panel (through its cached
// bitmap or straight), drawing it nested in a parent panel, passing mouse input down to
// the panel's components and their requests up to the parent panel or the window.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/GuiItem.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Region.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"

#include <cmath>

namespace {

// Rectangles no wider or no higher than this count as empty.
constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr int kMouseMovesInput = 1;

Gdiplus::RectF Scaled(const Gdiplus::RectF& r, float zoom)
{
    return Gdiplus::RectF(r.X * zoom, r.Y * zoom, r.Width * zoom, r.Height * zoom);
}

// The protocol carries drawing offsets as whole pixels.
int PixelOffset(float value)
{
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return int(std::lround(value));
}

// Restores the graphics' clip when it goes.
class SavedClip {
public:
    // Saves the clip alone; a caller that changes the transform has to undo that itself.
    explicit SavedClip(Gdiplus::Graphics* graphics) : m_graphics(graphics) { graphics->GetClip(&m_clip); }
    ~SavedClip() { m_graphics->SetClip(&m_clip); }
    // A copy would put the clip back a second time.
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    Gdiplus::Graphics* m_graphics;
    Gdiplus::Region m_clip;
};

} // namespace

bool CInstModuleGui::TakeCallId(CallId id)
{
    // Just the latest id is remembered, and drawing, mouse, hit tests, wireless outputs and GUI
    // items share it. Every new request therefore needs a fresh id: a mouse event sent under the
    // id of the draw before it would be dropped.
    if (id == m_lastCallId)
        return false;
    m_lastCallId = id;
    return true;
}

bool CInstModuleGui::AreMouseMovesEnabled()
{
    CConnectorIn* input = GetInputConnector(kMouseMovesInput);
    if (!input || input->GetLinks().empty())
        return m_mouseMovesDefault != 0;
    return input->R2L_GetBoolean(NextTriggerId());
}

// ---- Painting ------------------------------------------------------------------------

void CInstModuleGui::PaintPanel(float x, float y, Gdiplus::Graphics* graphics, float zoom,
                                const Gdiplus::RectF* visible, bool cache)
{
    if (!graphics)
        return;
    // In pixels: the caller's position and the panel's size, both times zoom. The placement's own
    // x and y play no part.
    const Gdiplus::RectF panel =
        Scaled(Gdiplus::RectF(x, y, m_placement.Width, m_placement.Height), zoom);
    if (cache) {
        RenderPanelBitmap(zoom, visible);
        // The bitmap's own pixel size is passed so that it is not stretched. A panel 2 squares
        // wide at zoom 8 has a bitmap of 17 pixels, and squeezing that into 16 would blur it. When
        // rendering gave no bitmap, nothing is drawn.
        if (m_cachedBitmap)
            graphics->DrawImage(m_cachedBitmap.get(), panel.X, panel.Y,
                                float(m_cachedBitmap->GetWidth()), float(m_cachedBitmap->GetHeight()));
        IEngineServices* engine = Engine();
        const int mode = GetRunMode();
        // In plug-ins only panels directly inside the shown module keep their bitmaps.
        if (engine && (mode == kRunModeVst2 || mode == kRunModeVst3) && !GetDeviceSwitch() &&
            !(GetParent() && GetParent()->GetParent() == engine->GetViewedModule()))
            m_cachedBitmap.reset();
        return;
    }
    SavedClip clip(graphics);
    // The clip is set before the translation because its rectangle already contains the panel's
    // position; afterwards the position would count twice.
    graphics->SetClip(panel);
    graphics->TranslateTransform(panel.X, panel.Y, Gdiplus::MatrixOrderAppend);
    // Both offsets are zero since the translation has put the origin at the panel's top-left
    // corner.
    if (CConnectorOut* view = GetOutputConnector(0))
        view->L2R_Draw(NextTriggerId(), graphics, zoom, 0, 0,
                       const_cast<Gdiplus::RectF*>(visible));
    // Undone by hand, and before SavedClip puts the old clip back on leaving the method.
    graphics->TranslateTransform(-panel.X, -panel.Y, Gdiplus::MatrixOrderAppend);
}

void CInstModuleGui::RenderPanelBitmap(float zoom, const Gdiplus::RectF* visible)
{
    IEngineServices* engine = Engine();
    // While the window paints during a drag the panels keep their last picture.
    if (engine && !engine->GetPanelRenderFlag())
        return;
    // From here on a failure leaves the panel without a bitmap rather than with one of the wrong
    // size or content.
    m_cachedBitmap.reset();
    const float width = zoom * m_placement.Width;
    const float height = zoom * m_placement.Height;
    // Written as a positive test so that a size that is not a number fails it as well. It also
    // keeps the conversions to int in range.
    if (!(width >= 0 && height >= 0 && width < 32767 && height < 32767))
        return;
    // The extra pixel holds a fractional remainder: 2.5 squares at zoom 7 are 17.5 pixels and get
    // 18. A panel of size zero still gets a bitmap of one pixel.
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(int(width) + 1, int(height) + 1,
                                                    Gdiplus::PixelFormat32bppPARGB);
    if (bitmap->GetLastStatus() != Gdiplus::Ok || !bitmap->Native())
        return;
    {
        // The inner block ends the graphics before the bitmap is handed over, and the flush waits
        // for the drawing to finish.
        Gdiplus::Graphics graphics(bitmap.get());
        if (graphics.GetLastStatus() != Gdiplus::Ok)
            return;
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        graphics.SetClip(Gdiplus::RectF(0, 0, width, height));
        // Without an engine the id is fixed at 1; L2R_Draw skips its check for repeated ids in
        // that case, or a nested panel would draw just the first time.
        if (CConnectorOut* view = GetOutputConnector(0))
            view->L2R_Draw(engine ? NextTriggerId() : CallId(1), &graphics, zoom, 0, 0,
                           const_cast<Gdiplus::RectF*>(visible));
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
    m_cachedBitmap = std::move(bitmap);
}

void CInstModuleGui::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX,
                              int offsetY, int16_t, void* extra)
{
    if (!m_visible || !graphics)
        return;
    if (Engine() && !TakeCallId(id))
        return;
    // In pixels of the parent panel. The offsets are what is subtracted from such a coordinate to
    // reach the graphics' own.
    const Gdiplus::RectF self = Scaled(Gdiplus::RectF(m_viewPosition.X, m_viewPosition.Y,
                                                      m_placement.Width, m_placement.Height),
                                       zoom);
    Gdiplus::RectF part = self;
    if (const auto* clip = static_cast<const Gdiplus::RectF*>(extra)) {
        // The visible part arrives in the parent panel's pixels, like self, so the two can be
        // intersected directly.
        Gdiplus::RectF::Intersect(part, self, *clip);
        if (part.Width <= kFloatEpsilon || part.Height <= kFloatEpsilon)
            return;
    }
    // At zoom 8 pixels fall on whole grid lines; at other zooms anti-aliased edges reach
    // one pixel further on every side.
    const float ox = float(offsetX), oy = float(offsetY);
    const Gdiplus::RectF region =
        zoom == 8.0f ? Gdiplus::RectF(part.X - ox, part.Y - oy, part.Width + 1, part.Height + 1)
                     : Gdiplus::RectF(part.X - ox - 1, part.Y - oy - 1, part.Width + 3, part.Height + 3);
    SavedClip saved(graphics);
    graphics->IntersectClip(region);
    // Components get the visible part relative to this panel. If the parent shows 20 to 40 and the
    // panel covers 24 to 40, inner starts at 0 and is 16 wide.
    Gdiplus::RectF inner(part.X - self.X, part.Y - self.Y, part.Width, part.Height);
    // The offset shifts by this panel's position, so nested panels add up. At view x 3, zoom 8 and
    // offset 0 the components get -24, and one at pixel 8 lands at 8 + 24 = 32.
    if (CConnectorOut* view = GetOutputConnector(0))
        view->L2R_Draw(id, graphics, zoom, PixelOffset(ox - self.X), PixelOffset(oy - self.Y), &inner);
}

// ---- Mouse input ----------------------------------------------------------------------

void CInstModuleGui::SchematicMouseEvent(CMouseEvent* event)
{
    IEngineServices* engine = Engine();
    if (!event)
        return;
    // Set before moves are filtered, so a move that is then dropped still makes this the mouse
    // panel. R2L_GetWndArea relies on it to tell which way the pointer came in.
    if (engine)
        engine->SetMousePanel(this);
    if (event->kind == mouseMove && !AreMouseMovesEnabled())
        return;
    CInstCustom* module = GetParent();
    // Module position plus placement: with the module at 10 and the placement at 1, an event at
    // 13.5 reaches the components as 2.5. Held in locals so that the way back adds the same amount
    // even if a component moves the panel meanwhile.
    const float dx = (module ? float(module->GetX()) : 0.0f) + m_placement.X;
    const float dy = (module ? float(module->GetY()) : 0.0f) + m_placement.Y;
    event->x -= dx;
    event->y -= dy;
    if (CConnectorOut* view = GetOutputConnector(0))
        view->L2R_Mouse(NextTriggerId(), event);
    event->x += dx;
    event->y += dy;
}

PanelHitInfo* CInstModuleGui::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point)
        return nullptr;
    CInstCustom* module = GetParent();
    // A copy, so the caller's point stays as it was.
    Gdiplus::PointF local(point->X - (module ? float(module->GetX()) : 0.0f) - m_placement.X,
                          point->Y - (module ? float(module->GetY()) : 0.0f) - m_placement.Y);
    // The far edges are outside: a width of 2 accepts 0 up to, but not including, 2.
    if (local.X < 0 || local.X >= m_placement.Width || local.Y < 0 || local.Y >= m_placement.Height)
        return nullptr;
    return GetMousePositionInfoAt(&local);
}

void CInstModuleGui::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    if (!event || !m_visible || !TakeCallId(id))
        return;
    CConnectorOut* view = GetOutputConnector(0);
    // The event is shifted in place and shifted back at the end, because the sender may pass the
    // same object on to other panels.
    event->x -= m_viewPosition.X;
    event->y -= m_viewPosition.Y;
    switch (event->kind) {
    case mouseMove:
        // Moves have no bounds check, so components also get those beyond the panel's edge.
        if (view && AreMouseMovesEnabled())
            view->L2R_Mouse(id, event);
        break;
    case mouseLUpCaptured:
    case mouseMoveCaptured:
        // Captured events go down the one link that asked for the capture, wherever the pointer
        // is, and are dropped when there is none.
        if (m_capturingLink)
            m_capturingLink->L2R_Mouse(id, event);
        break;
    case mouseDragOver:
    // Drags pass regardless of bounds and of the mouse-moves setting.
    case mouseDragLeave:
        if (view)
            view->L2R_Mouse(id, event);
        break;
    default:
        if (view && event->x >= 0 && event->x < m_placement.Width && event->y >= 0 &&
            event->y < m_placement.Height)
            view->L2R_Mouse(id, event);
        break;
    }
    event->x += m_viewPosition.X;
    event->y += m_viewPosition.Y;
}

PanelHitInfo* CInstModuleGui::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t)
{
    if (!point || !m_visible || !TakeCallId(id))
        return nullptr;
    CConnectorOut* view = GetOutputConnector(0);
    // The point is borrowed from the caller: moved into this panel's coordinates for the question,
    // then moved back whether or not a component answered.
    point->X -= m_viewPosition.X;
    point->Y -= m_viewPosition.Y;
    PanelHitInfo* info = nullptr;
    if (view && point->X >= 0 && point->X <= m_placement.Width && point->Y >= 0 &&
        point->Y <= m_placement.Height)
        info = view->L2R_GetMousePositionInfo(id, point);
    point->X += m_viewPosition.X;
    point->Y += m_viewPosition.Y;
    return info;
}

PanelHitInfo* CInstModuleGui::GetMousePositionInfoAt(Gdiplus::PointF* point)
{
    CConnectorOut* view = GetOutputConnector(0);
    // A fresh id starts a new question, which the nested panels would otherwise take for a repeat.
    return view && point ? view->L2R_GetMousePositionInfo(NextTriggerId(), point) : nullptr;
}

void CInstModuleGui::R2L_SetMouseCapture(CallId id, CLink* via, int16_t)
{
    // Every panel on the way up notes the link the request came through, so captured events later
    // retrace that path down in L2R_Mouse. The pointer is not owned and is held until the release.
    m_capturingLink = via;
    if (CConnectorIn* input = GetInputConnector(0))
        input->R2L_SetMouseCapture(id);
}

void CInstModuleGui::R2L_ReleaseMouseCapture(CallId id, int16_t)
{
    m_capturingLink = nullptr;
    if (CConnectorIn* input = GetInputConnector(0))
        input->R2L_ReleaseMouseCapture(id);
}

// ---- Requests of the panel's components ---------------------------------------------

void CInstModuleGui::R2L_Redraw(CallId id, int16_t output)
{
    // Relative to the panel itself, hence 0, 0; R2L_RedrawArea adds the position for each way it
    // passes the rectangle on.
    Gdiplus::RectF whole(0, 0, m_placement.Width, m_placement.Height);
    R2L_RedrawArea(id, &whole, output);
}

void CInstModuleGui::R2L_RedrawArea(CallId id, Gdiplus::RectF* rect, int16_t)
{
    IEngineServices* engine = Engine();
    if (!engine || !rect || rect->Width <= kFloatEpsilon || rect->Height <= kFloatEpsilon)
        return;
    // Visibility decides just the way up to the parent panel; the window request below does not
    // look at it. Both can happen for one call.
    if (m_visible) {
        Gdiplus::RectF inParent(rect->X + m_viewPosition.X, rect->Y + m_viewPosition.Y, rect->Width,
                                rect->Height);
        if (CConnectorIn* input = GetInputConnector(0))
            input->R2L_RedrawArea(id, &inParent);
    }
    CInstCustom* module = GetParent();
    // Only the current panel of a module on the viewed schematic shows there, and a suspended
    // repaint holds back this request alone.
    if (module && engine->GetView() && engine->GetViewedModule() == module->GetParent() &&
        engine->GetRepaintSuspendCount() <= 0 && module->GetCurrentGui() == this)
        engine->InvalidateComponent(module,
                                   Gdiplus::RectF(rect->X + m_placement.X, rect->Y + m_placement.Y,
                                                  rect->Width, rect->Height),
                                   true);
}

CSchematicControlArea* CInstModuleGui::R2L_GetWndArea(CallId id, Gdiplus::RectF* rect, float zoom,
                                                      int16_t)
{
    IEngineServices* engine = Engine();
    if (!engine || !rect)
        return nullptr;
    // The mouse panel was entered through its face on the schematic, so its components are located
    // there and not in the parent panel. Other panels ask the parent first and fall back to the
    // face if it has no answer.
    if (engine->GetMousePanel() != this) {
        Gdiplus::RectF inParent(rect->X + m_viewPosition.X, rect->Y + m_viewPosition.Y, rect->Width,
                                rect->Height);
        CConnectorIn* input = GetInputConnector(0);
        if (CSchematicControlArea* answer = input ? input->R2L_GetWndArea(id, &inParent, zoom) : nullptr)
            return answer;
    }
    CInstCustom* module = GetParent();
    CInstCustom* shown = engine->GetViewedModule();
    if (!engine->GetView() || !module || !shown || module->GetParent() != shown)
        return nullptr;
    const float moduleZoom = shown->GetZoom();
    const Gdiplus::PointF offset = shown->GetViewOffset();
    // Module at 10, rectangle at 2, placement at 1 and zoom 8 give 104 pixels; a view offset of 40
    // then leaves 64.
    Gdiplus::RectF pixels = Scaled(Gdiplus::RectF(float(module->GetX()) + rect->X + m_placement.X,
                                                  float(module->GetY()) + rect->Y + m_placement.Y,
                                                  rect->Width, rect->Height),
                                   moduleZoom);
    pixels.Offset(-offset.X, -offset.Y);
    m_wndAreaAnswer.SetParent(GetSchematicViewServices().GetControlParent(engine->GetView()));
    m_wndAreaAnswer.SetRect(pixels);
    // The zoom passed in is handed on in the answer, while the rectangle was scaled with the
    // viewed module's own zoom.
    m_wndAreaAnswer.SetZoom(zoom);
    // The answer is a member of the panel: the caller must not delete it, and the next call
    // overwrites it.
    return &m_wndAreaAnswer;
}

void CInstModuleGui::L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t)
{
    // Keeps outputs from being listed twice when several links lead to this panel.
    if (!TakeCallId(id))
        return;
    if (CConnectorOut* view = GetOutputConnector(0))
        view->L2R_GetWirelessOuts(id, list);
}

void CInstModuleGui::L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t)
{
    // The id is taken last, so a hidden panel does not use it up.
    if (items && m_visible && TakeCallId(id))
        items->push_back(GuiItem{this, {}});
}

Gdiplus::RectF* CInstModuleGui::R2L_GetViewArea(CallId, int16_t)
{
    // One member serves every caller, so the values have to be read before the next call changes
    // them.
    m_viewAreaAnswer = Gdiplus::RectF(m_viewPosition.X, m_viewPosition.Y, m_placement.Width,
                                      m_placement.Height);
    return &m_viewAreaAnswer;
}

bool CInstModuleGui::GetViewWirelessTargets(std::vector<CInstWirelessIn*>& targets, CInstWirelessOut** single)
{
    CConnectorOut* view = GetOutputConnector(0);
    if (Engine() && view) {
        WirelessOutList outputs;
        view->L2R_GetWirelessOuts(NextTriggerId(), &outputs);
        // With two or more outputs the choice would be ambiguous, so nothing is appended and
        // single keeps its old value; callers should set it beforehand.
        if (outputs.size() == 1 && outputs.front()) {
            if (single)
                *single = outputs.front();
            outputs.front()->AppendTargets(targets);
        }
    }
    // Targets already in the list before the call count too.
    return !targets.empty();
}
