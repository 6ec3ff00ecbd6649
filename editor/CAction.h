#pragma once
// The undoable editing actions the schematic window performs. Each records what it needs
// to be done and undone; the undo stack that runs them comes with editing, until then the
// window's PerformAction keeps none of them.
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/Gdiplus.h"

#include <vector>

class CLink;

class CAction {
public:
    virtual ~CAction() = default;
    virtual const char* GetName() const = 0;
};

// A front-panel item to a new place in its owner's drawing order.
class CActionReorderGuiItem final : public CAction {
public:
    explicit CActionReorderGuiItem(int order) : m_order(order) {}
    const char* GetName() const override { return "CActionReorderGuiItem"; }
    int GetOrder() const { return m_order; }

private:
    int m_order;
};

// A link's bend points (view pixels at the zoom) from the old list to the new one.
class CActionChangeLinkPoints final : public CAction {
public:
    CActionChangeLinkPoints(CLink* link, std::vector<Gdiplus::PointF> before, std::vector<Gdiplus::PointF> after)
        : m_link(link), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    const char* GetName() const override { return "CActionChangeLinkPoints"; }
    CLink* GetLink() const { return m_link; }
    const std::vector<Gdiplus::PointF>& GetBefore() const { return m_before; }
    const std::vector<Gdiplus::PointF>& GetAfter() const { return m_after; }

private:
    CLink* m_link;
    std::vector<Gdiplus::PointF> m_before, m_after;
};

// The link from the start component's output to the end component's input goes.
class CActionDeleteLink final : public CAction {
public:
    CActionDeleteLink(CInstHandle end, int input, CInstHandle start, int output)
        : m_end(end), m_start(start), m_input(input), m_output(output)
    {
    }
    const char* GetName() const override { return "CActionDeleteLink"; }
    CInstHandle GetEnd() const { return m_end; }
    CInstHandle GetStart() const { return m_start; }
    int GetInput() const { return m_input; }
    int GetOutput() const { return m_output; }

private:
    CInstHandle m_end, m_start;
    int m_input, m_output;
};

// The selected components move by a delta in module pixels.
class CActionOffsetSelected final : public CAction {
public:
    CActionOffsetSelected(float dx, float dy) : m_delta(dx, dy) {}
    const char* GetName() const override { return "CActionOffsetSelected"; }
    Gdiplus::PointF GetDelta() const { return m_delta; }

private:
    Gdiplus::PointF m_delta;
};

// The selected front-panel items move by a delta in view pixels.
class CActionOffsetGuiSelection final : public CAction {
public:
    explicit CActionOffsetGuiSelection(const Gdiplus::PointF& delta) : m_delta(delta) {}
    const char* GetName() const override { return "CActionOffsetGuiSelection"; }
    Gdiplus::PointF GetDelta() const { return m_delta; }

private:
    Gdiplus::PointF m_delta;
};

// The selected components are deleted.
class CActionDeleteSelected final : public CAction {
public:
    const char* GetName() const override { return "CActionDeleteSelected"; }
};
