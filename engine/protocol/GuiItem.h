#pragma once
// What the editor collects down a front panel's view chain: every nested front panel
// reached, with the transforms of the sub-views it is seen through. The list owns its
// records; the transforms are the components that made them, valid while the chain is.
#include "platform/gdiplus/Gdiplus.h"

#include <vector>

class CInstModuleGui;

// A sub-view between a nested panel and the panel that collects it. Rectangles are in
// grid squares.
class IGuiItemTransform {
public:
    virtual ~IGuiItemTransform() = default;
    // From the space behind the component to the space in front of it.
    virtual void MapToParent(Gdiplus::RectF* out, const Gdiplus::RectF& in) = 0;
    // The inverse.
    virtual void MapFromParent(Gdiplus::RectF* out, const Gdiplus::RectF& in) = 0;
};

struct GuiItem {
    CInstModuleGui* panel = nullptr;
    // Between the panel and the collector, the one nearest the panel first.
    std::vector<IGuiItemTransform*> transforms;
};
