// Switching a module between its front panel, its properties panel and no panel, with the
// face growing or shrinking frame by frame; drawing a module scaled into a rectangle.
#include "engine/modules/CInstCustom.h"

#include "base/COptions.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/EditorSelectionBounds.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/wireless/WirelessSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMaxShift = 255; // the shifts are stored in a byte

int MoveTowards(int value, int target, int step)
{
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

float ParentZoom(const CInstCustom* module)
{
    return module->GetParent() ? module->GetParent()->GetZoom() : 1.0f;
}

Gdiplus::Rect WholePixels(const Gdiplus::RectF& r)
{
    const int left = int(std::floor(r.X)), top = int(std::floor(r.Y));
    return Gdiplus::Rect(left, top, int(std::ceil(r.GetRight())) - left, int(std::ceil(r.GetBottom())) - top);
}

} // namespace

Gdiplus::RectF EditorSelectionBounds(CInstCustom* module)
{
    Gdiplus::RectF bounds;
    IEngineServices* engine = module->Engine();
    if (engine && GetSchematicViewServices().GetSelectionBounds(engine->GetView(), true, &bounds))
        return bounds;
    module->GetBoundingRect(&bounds, ParentZoom(module));
    if (CInstCustom* parent = module->GetParent())
        bounds.Offset(-parent->GetViewOffset().X, -parent->GetViewOffset().Y);
    return bounds;
}

void CInstCustom::ShowFrontPanel()
{
    CInstModuleGui* target = nullptr;
    if (IsPropertiesGuiShown() || !m_currentGui)
        target = GetFrontPanelGui();
    SwitchPanel(target);
}

void CInstCustom::ShowPropertiesPanel()
{
    // Without a properties panel the target would be none, hiding the front panel the
    // user sees: nothing changes.
    if (!HasPropertiesGui())
        return;
    m_propertiesPinned = false;
    SwitchPanel(IsPropertiesGuiShown() ? m_rememberedFrontPanel : GetPropertiesGui());
}

void CInstCustom::SwitchPanel(CInstModuleGui* target)
{
    CInstModuleGui* old = m_currentGui;
    if (old != target) {
        if (old && old->IsPropertiesGui()) {
            DestroyPropertyPrefabs();
            RelinkPropertiesWireless(this);
        }
        if (target && target->IsPropertiesGui()) {
            CallEditHookRecursive();
            RelinkPropertiesWireless(this);
            RefreshPropertiesRecursive();
        }
        if (Engine() && GetOptions().animateModules)
            AnimateTo(target);
        else
            MakeCurrent(target);
    }
    ArrangeConnectors();
}

void CInstCustom::MakeCurrent(CInstModuleGui* target)
{
    m_currentGui = target;
    if (target && !target->IsPropertiesGui())
        m_rememberedFrontPanel = target;
}

// The target becomes current at once and its face moves from the old size to its own:
// storing the frames into the panel being left would overwrite that panel's stored size.
// The target's own size and placement come back after the last frame, so the result is
// the one of a switch without animation.
void CInstCustom::AnimateTo(CInstModuleGui* target)
{
    const int fromWidth = GetPanelWidth(), fromHeight = GetPanelHeight();
    MakeCurrent(target);
    const int toWidth = GetPanelWidth(), toHeight = GetPanelHeight();
    const float targetWidth = target ? target->GetWidth() : 0, targetHeight = target ? target->GetHeight() : 0;
    const Gdiplus::RectF targetPlacement = target ? target->GetPlacement() : Gdiplus::RectF();

    // A step larger than the whole distance is one frame; kept there, a setting of any size
    // cannot overflow it.
    const int64_t largerArea = std::max(int64_t(fromWidth) * fromHeight, int64_t(toWidth) * toHeight);
    const int64_t distance = std::max<int64_t>({1, std::abs(toWidth - fromWidth), std::abs(toHeight - fromHeight)});
    const int step = int(std::min(distance, std::max<int64_t>(1, GetOptions().moduleAnimationSpeed) *
                                                std::max<int64_t>(1, largerArea / 400)));
    const bool properties = target && target->IsPropertiesGui();
    IEngineServices* engine = Engine();
    const int widen = int(ParentZoom(this) / 2);

    int width = fromWidth, height = fromHeight;
    StoreFaceSize(width, height);
    while (width != toWidth || height != toHeight) {
        const Gdiplus::RectF before = EditorSelectionBounds(this);
        const int oldWidth = width, oldHeight = height;
        if (width != toWidth)
            width = MoveTowards(width, toWidth, step);
        else
            height = MoveTowards(height, toHeight, step);
        StoreFaceSize(width, height);
        ArrangeConnectors();
        KeepInView(width, height, width - oldWidth, height - oldHeight, step, properties);
        Gdiplus::RectF area;
        Gdiplus::RectF::Union(area, before, EditorSelectionBounds(this));
        area.Inflate(float(widen), float(widen));
        GetSchematicViewServices().RedrawArea(engine->GetView(), WholePixels(area));
    }
    if (target) {
        target->SetFaceSize(targetWidth, targetHeight);
        target->SetPlacement(targetPlacement);
    }
}

void CInstCustom::StoreFaceSize(int width, int height)
{
    if (m_currentGui) {
        m_currentGui->SetFaceSize(float(width), float(height));
        m_currentGui->AutoSize();
    } else {
        m_panelWidth = width;
        m_panelHeight = height;
    }
}

// While a properties panel grows past the right or bottom edge of the view, the module
// moves left or up (never below 1); while the face shrinks it moves back by up to a step.
// Without a view of the parent there is no edge to keep inside.
void CInstCustom::KeepInView(int width, int height, int grownX, int grownY, int step, bool growing)
{
    IEngineServices* engine = Engine();
    CInstCustom* parent = GetParent();
    int clientWidth = 0, clientHeight = 0;
    const bool viewed = parent && parent == engine->GetViewedModule() &&
                        GetSchematicViewServices().GetClientSize(engine->GetView(), &clientWidth, &clientHeight);
    const float zoom = parent ? parent->GetZoom() : 1.0f;
    const bool measurable = viewed && zoom > 0;
    const Gdiplus::PointF scroll = parent ? parent->GetViewOffset() : Gdiplus::PointF();

    // Grid units towards the origin (negative: back), added to the shift.
    auto shiftBy = [&](int grown, int position, int size, float scrolled, int client, uint8_t shift) {
        if (grown > 0 && growing && measurable) {
            const float beyond = float(position + size) - (scrolled + float(client)) / zoom;
            if (beyond > 0)
                return std::max(0, std::min({int(std::ceil(beyond)), position - 1, kMaxShift - int(shift)}));
        }
        if (grown < 0)
            return -std::min(int(shift), step);
        return 0;
    };
    const int moveX = shiftBy(grownX, GetX(), width, scroll.X, clientWidth, m_shiftX);
    const int moveY = shiftBy(grownY, GetY(), height, scroll.Y, clientHeight, m_shiftY);
    if (moveX == 0 && moveY == 0)
        return;
    MoveBy(-moveX, -moveY);
    m_shiftX = uint8_t(int(m_shiftX) + moveX);
    m_shiftY = uint8_t(int(m_shiftY) + moveY);
}

void CInstCustom::DrawScaledToRect(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect)
{
    Gdiplus::RectF bounds;
    GetBoundingRect(&bounds, 1.0f);
    if (!graphics || bounds.Width <= 0 || bounds.Height <= 0)
        return;
    const float zoom = std::min(rect.Width / bounds.Width, rect.Height / bounds.Height);
    if (!(zoom > 0))
        return;
    // Draw takes the module's position; its bounds start 2 units left of it.
    const float x = rect.X / zoom - bounds.X + float(GetX());
    const float y = rect.Y / zoom - bounds.Y + float(GetY());
    Draw(graphics, x, y, zoom, 0);
}
