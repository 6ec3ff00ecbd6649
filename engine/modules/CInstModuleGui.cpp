/*
 * Works out where a panel sits and how large it is, holds it in its module's list of panels, and
 * reads and writes its stored form. Face size and placement depend on each other: SetPanelRect
 * takes a panel size and derives the face from it, while AutoSize takes the face and stretches the
 * docked edges to it. A change of size goes down the view output as a view area change. A nested
 * panel answers that in L2R_ViewAreaChanged by moving its anchored edges with the margins
 * StoreAnchorMargins took earlier, then goes through SetPanelRect itself, so one resize travels
 * from panel to panel.
 */
#include "engine/modules/CInstModuleGui.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <utility>

IModulePanel* ModulePanelOf(CInstModuleGui* panel)
{
    // The conversion needs the full class, since IModulePanel is the second base and its address
    // can differ from the panel's own. Null stays null.
    return panel;
}

namespace {

constexpr uint8_t kMarginsFollow = 0x10; // anchors byte: the anchor margins follow
constexpr uint8_t kFrameless = 0x10;     // docked byte: the panel has no frame
constexpr int kFramelessInput = 2;

constexpr float kMaxPanelSide = 1024.0f; // grid squares: the whole canvas

// A panel side asked from outside: at least one square, at most the canvas.
float ClampSide(float side)
{
    if (!(side >= 1.0f)) // also a side that is not a number
        return 1.0f;
    return std::min(side, kMaxPanelSide);
}

// One axis of the anchoring: the near and far anchors, the panel's start and length now,
// its margins and the parent's extent. Answers the new start and length.
std::pair<float, float> FollowAxis(bool nearAnchor, bool farAnchor, float start, float length, float marginStart,
                                   float marginLength, float parentExtent)
{
    // marginStart is the start minus the parent's extent when the margins were taken, so it is
    // negative for a start inside the parent. Start 12 in a parent of 20 gives -8; when the parent
    // grows to 25 the panel moves to 17 and keeps its length.
    if (nearAnchor && farAnchor)
        return {parentExtent + marginStart, length};
    if (nearAnchor) {
        // The end stays put and the start follows the parent. Start 12, length 4, margin -8 and a
        // parent of 22 give start 14, length 2; with a parent of 25 the length stops at 1 and the
        // start at 15, so the end remains 16.
        const float end = start + length;
        const float newLength = std::max(1.0f, end - (parentExtent + marginStart));
        return {end - newLength, newLength};
    }
    // The start stays put and the end follows. Start 12, length 4, margin -8 and a parent of 25
    // give 4 - 8 + 25 - 12 = 9, so the end is at 21, still 4 short of the parent's extent.
    if (farAnchor)
        return {start, std::max(1.0f, marginLength + marginStart + parentExtent - start)};
    return {start, length};
}

// Halves go to the even neighbour.
float RoundToEven(float value)
{
    return std::nearbyint(value);
}

} // namespace

CInstModuleGui::CInstModuleGui(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                               bool joinGuiList)
    : CInst(typeId, synth, parent, x, y),
      m_wndAreaAnswer(this),
      m_width(typeId == kPropertiesPanelTypeId ? 20.0f : 6.0f),
      m_height(typeId == kPropertiesPanelTypeId ? 8.0f : 3.0f)
{
    if (joinGuiList && parent)
        parent->AddModuleGui(this);
}

CInstModuleGui::~CInstModuleGui()
{
    if (CInstCustom* module = GetParent())
        module->RemoveModuleGui(this);
}

bool CInstModuleGui::IsPropertiesGui()
{
    return GetTypeId() == kPropertiesPanelTypeId;
}

bool CInstModuleGui::HasFrame()
{
    if (IsPropertiesGui())
        return true;
    CConnectorIn* frameless = GetInputConnector(kFramelessInput);
    // A missing input 2 leaves the frame on.
    return !(frameless && frameless->R2L_GetBoolean(NextTriggerId()));
}

bool CInstModuleGui::IsViewUnlinked()
{
    CConnectorOut* view = GetOutputConnector(0);
    return !view || view->GetLinkCount() == 0;
}

// ---- GUI list membership -------------------------------------------------------------

void CInstModuleGui::OnRemove()
{
    CInst::OnRemove();
    if (CInstCustom* module = GetParent())
        module->RemoveModuleGui(this);
}

void CInstModuleGui::OnReinsert()
{
    // Joins the list whatever joinGuiList was at construction.
    CInst::OnReinsert();
    if (CInstCustom* module = GetParent())
        module->AddModuleGui(this);
}

// ---- Size and placement ------------------------------------------------------------------

CInstModuleGui::FaceLimits CInstModuleGui::Limits()
{
    if (HasFrame())
        return {1, 1, m_width - 3, m_height - 1};
    return {-1, 0, m_width - 1, m_height};
}

void CInstModuleGui::ClampPanelRect()
{
    const FaceLimits limits = Limits();
    Gdiplus::RectF& r = m_placement;
    // Cutting off what sticks out on the left keeps the right edge where it was: x -1, width 4
    // against a limit of 1 becomes x 1, width 2.
    if (r.X < limits.minX) {
        r.Width -= limits.minX - r.X;
        r.X = limits.minX;
    }
    if (r.Y < limits.minY) {
        r.Height -= limits.minY - r.Y;
        r.Y = limits.minY;
    }
    // A panel wider than the face gets an x below minX here, which this pass does not correct
    // again.
    r.X = std::min(r.X, limits.maxRight - r.Width);
    r.Y = std::min(r.Y, limits.maxBottom - r.Height);
    r.Width = std::max(1.0f, std::min(r.Width, limits.maxRight - r.X));
    r.Height = std::max(1.0f, std::min(r.Height, limits.maxBottom - r.Y));
}

// The comparisons have no tolerance, so an edge a fraction away from its limit counts as undocked.
void CInstModuleGui::UpdateDockedEdges()
{
    const FaceLimits limits = Limits();
    const Gdiplus::RectF& r = m_placement;
    uint8_t bits = 0;
    if (r.X == limits.minX)
        bits |= Gdiplus::RectEdgeBool::Left;
    if (r.Y == limits.minY)
        bits |= Gdiplus::RectEdgeBool::Top;
    if (r.X + r.Width == limits.maxRight)
        bits |= Gdiplus::RectEdgeBool::Right;
    if (r.Y + r.Height == limits.maxBottom)
        bits |= Gdiplus::RectEdgeBool::Bottom;
    m_docked.SetBits(bits);
}

void CInstModuleGui::SendViewAreaChanged()
{
    // Nothing is sent while the engine is still loading.
    IEngineServices* engine = Engine();
    CConnectorOut* view = GetOutputConnector(0);
    if (engine && engine->IsLoaded() && view)
        view->L2R_ViewAreaChanged(NextTriggerId());
}

void CInstModuleGui::AutoSize()
{
    const bool frame = HasFrame();
    // Position stays and size follows the face: at x 1 with a frame, a face widened from 6 to 10
    // changes the width from 2 to 6. An undocked edge leaves the size alone, apart from the
    // clamping below.
    if (m_docked.HasAny(Gdiplus::RectEdgeBool::Right))
        m_placement.Width = m_width - m_placement.X - (frame ? 3.0f : 1.0f);
    if (m_docked.HasAny(Gdiplus::RectEdgeBool::Bottom))
        m_placement.Height = m_height - m_placement.Y - (frame ? 1.0f : 0.0f);
    ClampPanelRect();
    SendViewAreaChanged();
}

void CInstModuleGui::SetPanelRectRounded(const Gdiplus::RectF& rect, bool notify)
{
    m_placement = Gdiplus::RectF(RoundToEven(rect.X), RoundToEven(rect.Y), RoundToEven(rect.Width),
                                 RoundToEven(rect.Height));
    ClampPanelRect();
    // The second pass is needed for panels larger than the face. On a framed 6 x 3 face, x 1 and
    // width 5 leave the first pass as x -2, width 5; the second cuts this to x 1, width 2.
    ClampPanelRect();
    if (!notify)
        return;
    UpdateDockedEdges();
    SendViewAreaChanged();
}

Gdiplus::RectF CInstModuleGui::GetPanelRect()
{
    if (!GetParent())
        return Gdiplus::RectF();
    return Gdiplus::RectF(m_viewPosition.X, m_viewPosition.Y, m_placement.Width, m_placement.Height);
}

void CInstModuleGui::SetEdgeFlag(bool store, int bits, bool on)
{
    m_anchors.Set(uint8_t(bits), on);
    if (store)
        StoreAnchorMargins();
}

void CInstModuleGui::SetPanelRect(const Gdiplus::RectF& rect, bool storeAnchors)
{
    const bool frame = HasFrame();
    // The incoming position belongs to the parent's view, so it goes to the view position; the
    // placement on the face keeps its own x and y.
    m_viewPosition = Gdiplus::PointF(rect.X, rect.Y);
    m_placement.Width = rect.Width;
    m_placement.Height = rect.Height;
    // This is Limits solved for the face: x 1, width 5 and a frame give a face width of 9, whose
    // right limit of 6 is just where the panel ends.
    m_width = m_placement.X + rect.Width + (frame ? 3.0f : 1.0f);
    m_height = m_placement.Y + rect.Height + (frame ? 1.0f : 0.0f);
    // With no edge docked, AutoSize merely clamps the new size and sends the change. The edges are
    // found again below, after the layout has settled.
    m_docked.SetBits(0);
    CInstCustom* module = GetParent();
    if (module && module->GetCurrentGui() == this)
        module->UpdatePanelLayout();
    else
        AutoSize();
    UpdateDockedEdges();
    if (storeAnchors)
        StoreAnchorMargins();
    else if (IEngineServices* engine = Engine())
        engine->OnPanelResized(this);
}

void CInstModuleGui::ResizeInPlace(float width, float height, CallId redrawId)
{
    // Starting from the current rectangle hands the view position back unchanged for a panel in a
    // module.
    Gdiplus::RectF rect = GetPanelRect();
    rect.Width = ClampSide(width);
    rect.Height = ClampSide(height);
    SetPanelRect(rect, false);
    if (CConnectorIn* input = GetInputConnector(0))
        input->R2L_Redraw(redrawId);
    CInstCustom* module = GetParent();
    IEngineServices* engine = module ? module->Engine() : nullptr;
    // The test for a parent keeps a module without one from matching when no module is viewed,
    // where both sides would be null.
    if (engine && module->GetParent() && module->GetParent() == engine->GetViewedModule())
        engine->InvalidateComponent(nullptr, Gdiplus::RectF(), true);
}

void CInstModuleGui::StoreAnchorMargins()
{
    // Dropped before asking, so that a panel whose parent gives no view area ends up without
    // margins and L2R_ViewAreaChanged leaves it alone.
    m_anchorMargins.reset();
    CConnectorIn* input = GetInputConnector(0);
    const Gdiplus::RectF* parent = input ? input->R2L_GetViewArea(NextTriggerId()) : nullptr;
    if (!parent)
        return;
    const Gdiplus::RectF margins(m_viewPosition.X - parent->Width, m_viewPosition.Y - parent->Height,
                                 m_placement.Width, m_placement.Height);
    SetAnchorMargins(&margins);
}

void CInstModuleGui::L2R_ViewAreaChanged(CallId, int16_t)
{
    if (!m_anchorMargins)
        return;
    CConnectorIn* input = GetInputConnector(0);
    const Gdiplus::RectF* parent = input ? input->R2L_GetViewArea(NextTriggerId()) : nullptr;
    if (!parent)
        return;
    const Gdiplus::RectF& m = *m_anchorMargins;
    const Gdiplus::RectF now = GetPanelRect();
    using Edge = Gdiplus::RectEdgeBool;
    // Width and height of the parent's area matter here; its x and y are not used.
    const auto [x, w] = FollowAxis(m_anchors.HasAny(Edge::Left), m_anchors.HasAny(Edge::Right), now.X, now.Width,
                                   m.X, m.Width, parent->Width);
    const auto [y, h] = FollowAxis(m_anchors.HasAny(Edge::Top), m_anchors.HasAny(Edge::Bottom), now.Y, now.Height,
                                   m.Y, m.Height, parent->Height);
    // An unchanged rectangle stops the notification from going further down. The margins are not
    // taken again: once a length has been held at 1, new margins would record the squeezed
    // position, and the panel could not return to its old distance when the parent grows back.
    if (x != now.X || w != now.Width || y != now.Y || h != now.Height)
        SetPanelRect(Gdiplus::RectF(x, y, w, h), false);
}

bool CInstModuleGui::PanelContainsPoint(float x, float y)
{
    // The point is relative to the module's face, not to the parent's view.
    return m_placement.Contains(x, y);
}

void CInstModuleGui::SetAnchorMargins(const Gdiplus::RectF* margins)
{
    if (margins)
        m_anchorMargins = std::make_unique<Gdiplus::RectF>(*margins);
    else
        m_anchorMargins.reset();
}

// ---- Stored form ---------------------------------------------------------------------------

void CInstModuleGui::LoadBin(CArchive& ar, int16_t fileVersion)
{
    ar >> m_viewPosition.X >> m_viewPosition.Y;
    // Older files hold the size as integers and have no anchors byte, so the anchors and margins
    // keep the values they had.
    if (fileVersion < 155) {
        INT width = 0, height = 0;
        ar >> width >> height;
        m_width = float(width);
        m_height = float(height);
    } else {
        BYTE anchors = 0;
        ar >> m_width >> m_height >> anchors;
        m_anchors.SetBits(anchors);
        if (anchors & kMarginsFollow) {
            Gdiplus::RectF margins;
            ar >> margins.X >> margins.Y >> margins.Width >> margins.Height;
            SetAnchorMargins(&margins);
        }
    }
    BYTE docked = 0;
    ar >> docked;
    m_docked.SetBits(docked);
    // The rectangle is absent from the file in this case and follows from the face. With a frame
    // and the default x and y of 1, a 6 x 3 face gives 2 x 1, which ends on the right limit 3 and
    // the bottom limit 2.
    if (m_docked.HasAll(Gdiplus::RectEdgeBool::All)) {
        if (docked & kFrameless)
            m_placement = Gdiplus::RectF(-1, 0, m_width - 2, m_height);
        else
            m_placement = Gdiplus::RectF(m_placement.X, m_placement.Y, m_width - 4, m_height - 2);
    } else {
        ar >> m_placement.X >> m_placement.Y >> m_placement.Width >> m_placement.Height;
    }
    BYTE visible = 0;
    ar >> visible;
    m_visible = visible != 0 ? 1 : 0;
}

// Order and conditions must mirror LoadBin, as the fields carry no names or lengths. The size is
// written as floats, the form LoadBin expects from version 155 on.
void CInstModuleGui::SaveBin(CArchive& ar)
{
    ar << m_viewPosition.X << m_viewPosition.Y << m_width << m_height;
    ar << BYTE(m_anchors.GetBits() | (m_anchorMargins ? kMarginsFollow : 0));
    if (m_anchorMargins) {
        const Gdiplus::RectF& m = *m_anchorMargins;
        ar << m.X << m.Y << m.Width << m.Height;
    }
    ar << BYTE(m_docked.GetBits() | (HasFrame() ? 0 : kFrameless));
    if (!m_docked.HasAll(Gdiplus::RectEdgeBool::All))
        ar << m_placement.X << m_placement.Y << m_placement.Width << m_placement.Height;
    ar << BYTE(m_visible);
}
