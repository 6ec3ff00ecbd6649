/*
 * Paints one module's links and components without changing either list. The run mode is settled
 * first, because it decides whether links are painted at all. After that the components are
 * picked, and the link pass runs before or after them. Picking by exclusion and filtering links
 * use the same linear list search.
 */
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CLink.h"
#include "engine/modules/LinkDraw.h"
#include "engine/modules/ModuleContents.h"
#include "engine/modules/ModuleDraw.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"

#include <algorithm>

namespace {

bool Listed(const std::vector<CInst*>& list, const CInst* component)
{
    return std::find(list.begin(), list.end(), component) != list.end();
}

bool TouchesListed(const CLink* link, const std::vector<CInst*>& list)
{
    // An end of a link may be unattached; its null owner matches nothing, so the other end alone
    // decides.
    const CInst* from = link->GetStart() ? link->GetStart()->GetOwner() : nullptr;
    const CInst* to = link->GetEnd() ? link->GetEnd()->GetOwner() : nullptr;
    return (from && Listed(list, from)) || (to && Listed(list, to));
}

// Modules take the clip through their own drawing; the component protocol's drawing
// operation carries no clip.
void DrawComponent(CInst* component, Gdiplus::Graphics* graphics, float zoom, const Gdiplus::RectF* clip)
{
    if (component->IsModule()) {
        // A component that reports itself as a module but is no CInstCustom falls through to its
        // own drawing, without the clip.
        if (auto* module = dynamic_cast<CInstCustom*>(component)) {
            DrawModule(module, graphics, float(module->GetX()), float(module->GetY()), zoom, clip);
            return;
        }
    }
    component->DrawAtPosition(graphics, zoom, 0);
}

} // namespace

void ModuleContents::Draw(Gdiplus::Graphics* graphics, float zoom, const std::vector<CInst*>& only,
                          const std::vector<CInst*>& except, bool linksOfListedOnly,
                          const Gdiplus::RectF* clip, bool framesAsConnectors, bool linksOnTop,
                          bool noLinks) const
{
    if (!graphics)
        return;
    const int mode = GetRunMode();
    if (mode == kRunModeExecutable || mode == kRunModeVst2 || mode == kRunModeVst3 ||
        GetDeviceSwitch()) {
        // The except-list and the link flags have no effect on this path.
        for (CInst* component : only.empty() ? m_components : only) {
            if (component && component->IsModule())
                DrawComponent(component, graphics, zoom, clip);
        }
        return;
    }
    std::vector<CInst*> components;
    if (!only.empty()) {
        // A non-empty only-list wins over the except-list and is drawn in its own order, not in
        // that of m_components.
        components = only;
    } else {
        for (CInst* component : m_components) {
            if (!Listed(except, component))
                components.push_back(component);
        }
    }
    const auto drawComponents = [&] {
        for (CInst* component : components) {
            if (!component)
                continue;
            auto* module = component->IsModule() ? dynamic_cast<CInstCustom*>(component) : nullptr;
            if (framesAsConnectors && module && module->HasGuiFrame())
                component->DrawConnectorsAtPosition(graphics, zoom);
            else
                DrawComponent(component, graphics, zoom, clip);
        }
    };
    if (linksOnTop)
        drawComponents();
    if (!noLinks) {
        for (CLink* link : m_links) {
            if (linksOfListedOnly) {
                // For a link from A to B, only = {A} draws it although B is not drawn, while
                // except = {A} drops it although B is. With both lists empty nothing matches, so
                // the link is drawn.
                if (!only.empty() && !TouchesListed(link, only))
                    continue;
                if (only.empty() && TouchesListed(link, except))
                    continue;
            }
            link->Draw(graphics, zoom, false, nullptr, 0);
        }
    }
    if (!linksOnTop)
        drawComponents();
}
