#include "engine/modules/CInstModuleGui.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kMarginsFollow = 0x10; // anchors byte: the anchor margins follow
constexpr uint8_t kFrameless = 0x10;     // docked byte: the panel has no frame
constexpr int kFramelessInput = 2;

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
    if (r.X < limits.minX) {
        r.Width -= limits.minX - r.X;
        r.X = limits.minX;
    }
    if (r.Y < limits.minY) {
        r.Height -= limits.minY - r.Y;
        r.Y = limits.minY;
    }
    r.X = std::min(r.X, limits.maxRight - r.Width);
    r.Y = std::min(r.Y, limits.maxBottom - r.Height);
    r.Width = std::max(1.0f, std::min(r.Width, limits.maxRight - r.X));
    r.Height = std::max(1.0f, std::min(r.Height, limits.maxBottom - r.Y));
}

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
    CSynth* synth = GetSynth();
    CConnectorOut* view = GetOutputConnector(0);
    if (synth && synth->m_loaded && view)
        view->L2R_ViewAreaChanged(NextTriggerId());
}

void CInstModuleGui::AutoSize()
{
    const bool frame = HasFrame();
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

bool CInstModuleGui::PanelContainsPoint(float x, float y)
{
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
