#pragma once
// A group of front-panel items: those a wireless input reaches, drawn at its place in the
// target list of the wireless output feeding it. A group exists only with both pointers.
#include "editor/CGuiItemRef.h"
#include "platform/gdiplus/GdiplusTypes.h"

class CInstWirelessIn;
class CInstWirelessOut;

class CGuiGroupRef {
public:
    CGuiGroupRef() = default;
    CGuiGroupRef(CInstWirelessIn* input, CInstWirelessOut* output) : m_pInput(input), m_pOutput(output) {}

    bool IsEmpty() const { return !m_pInput || !m_pOutput; }
    // The input's place in the output's targets; -1 without a group.
    int GetOrder() const;
    // The output's target count less one; 0 without a group.
    int GetLastOrder() const;
    bool CanMoveLater() const;
    bool CanMoveEarlier() const;
    void MoveTo(int order) const;
    // Grid units: the point lies inside a panel rectangle of the items the input reaches.
    bool ContainsPoint(const Gdiplus::PointF& point) const;
    // Their bounding rectangle; all zeros for none.
    Gdiplus::RectF GetBounds() const;
    bool HasSeveralItems() const;
    bool Contains(CGuiItemRef item) const;

    CInstWirelessIn* m_pInput = nullptr;
    CInstWirelessOut* m_pOutput = nullptr;
};
