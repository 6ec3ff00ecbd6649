/*
 * Arranges two groups of borrowed drawing objects in wrapped rows on a 22-pixel grid, paints them
 * and reports clicks on them to a callback. SetGroups stores the pointers and places nothing, so
 * Layout has to follow before the rectangles and the laid-out height fit the new objects. Painting
 * and hit testing both work from the rectangles the objects hold at that moment.
 */
#include "toolbox/window/CToolboxFilterPane.h"

#include "components/gui/draw/CGOButton.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "platform/gdiplus/Brush.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;

namespace {

constexpr ARGB kBackground = 0xFFD8D8D8;
constexpr float kTop = 5;
constexpr float kEditHeight = 18;
constexpr float kEditWidth = 150;
constexpr float kEditLeast = 80;

} // namespace

const MessageMap* CToolboxFilterPane::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CToolboxFilterPane, &CToolboxFilterPane::OnLButtonDown>(WM_LBUTTONDOWN),
    };
    static const MessageMap map{CPaddedWnd::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CToolboxFilterPane::OnLButtonDown(WPARAM, LPARAM point)
{
    const PointF at(float(GET_X_LPARAM(point)), float(GET_Y_LPARAM(point)));
    // The search runs over a copy in the order first group, second group, trailing button, edit
    // field, and ends at the first hit. The callback may therefore replace the groups without
    // disturbing the loop.
    std::vector<CGraphicsObj*> objects = m_groupA;
    objects.insert(objects.end(), m_groupB.begin(), m_groupB.end());
    objects.push_back(m_trailingButton);
    objects.push_back(m_editField);
    for (CGraphicsObj* object : objects)
        if (object && object->IsVisible() && object->GetRect().Contains(at)) {
            if (m_clicked)
                m_clicked(object);
            break;
        }
    return 0;
}

void CToolboxFilterPane::SetGroups(std::vector<CGraphicsObj*> groupA, std::vector<CGraphicsObj*> groupB,
                                   CGraphicsObj* trailing, CGraphicsObj* editField)
{
    m_groupA = std::move(groupA);
    m_groupB = std::move(groupB);
    m_trailingButton = trailing;
    m_editField = editField;
}

float CToolboxFilterPane::Margin(float width)
{
    // The part of the width that fills no whole cell is split between both sides, on top of 10
    // pixels each. For 200: 180 mod 22 is 4, so the margin is 12 and the 176 pixels between hold
    // eight cells.
    return std::floor((std::fmod(width - 20, kCell) + 20) / 2);
}

CGraphicsObj* CToolboxFilterPane::PlaceGroup(const std::vector<CGraphicsObj*>& group, float margin, float width,
                                             float& x, float& y)
{
    CGraphicsObj* last = nullptr;
    for (CGraphicsObj* object : group) {
        if (!object || !object->IsVisible())
            continue;
        const RectF r = object->GetRect();
        // The x > 0 test keeps an object wider than the row at the row's start; without it the
        // object would leave an empty row behind.
        if (x > 0 && margin + x + r.Width > width - margin) {
            x = 0;
            y += kCell;
        }
        object->SetRect(RectF(margin + x, y + kTop, r.Width, r.Height));
        x += kCell;
        last = object;
    }
    return last;
}

void CToolboxFilterPane::Layout(float width)
{
    if (width < 0)
        width = float(ClientWidth());
    if (width < 1)
        return;
    const float margin = Margin(width);
    float x = 0, y = 0;
    CGraphicsObj* lastOfA = PlaceGroup(m_groupA, margin, width, x, y);
    const float rowOfA = y;
    y += 27;
    x = 0;
    PlaceGroup(m_groupB, margin, width, x, y);
    if (m_trailingButton) {
        const RectF r = m_trailingButton->GetRect();
        m_trailingButton->SetRect(RectF(margin + x, y + kTop, r.Width, r.Height));
    }
    y += kCell;
    if (m_editField && m_editField->IsVisible()) {
        const RectF anchor = lastOfA ? lastOfA->GetRect() : RectF(margin, rowOfA + kTop, 0, 0);
        const float top = anchor.Y + 2;
        // Room left on the last row of the first group, 20 pixels clear of its last object. At
        // width 200 with three 22-pixel buttons the anchor ends at 78 and room is 90, so the field
        // fits; a fourth button leaves 68, below 80, and the field gets its own row.
        const float room = width - margin - (anchor.X + anchor.Width + 20);
        if (room < kEditLeast) {
            m_editField->SetRect(RectF(margin + 5, y + 10, width - margin - (margin + 5), kEditHeight));
            y += 23;
        } else {
            const float editWidth = std::min(room, kEditWidth);
            m_editField->SetRect(RectF(width - margin - editWidth, top, editWidth, kEditHeight));
        }
    }
    m_height = int(y + 17);
}

void CToolboxFilterPane::DeselectAll(bool repaint)
{
    // The cast yields null for null pointers and for objects of other types, so both are passed
    // over.
    for (const auto* group : {&m_groupA, &m_groupB})
        for (CGraphicsObj* object : *group)
            if (auto* button = dynamic_cast<CGOButton*>(object))
                button->SetChecked(false);
    if (repaint)
        Repaint();
}

void CToolboxFilterPane::Paint(Graphics* graphics)
{
    SolidBrush background{Color(kBackground)};
    graphics->FillRectangle(&background, 0.0f, 0.0f, float(ClientWidth()), float(ClientHeight()));
    CGraphicsQualityScope quality(graphics, true);
    for (CGraphicsObj* object : m_groupA)
        if (object)
            object->DrawIfVisible(graphics, 1, PointF(0, 0));
    for (CGraphicsObj* object : m_groupB)
        if (object)
            object->DrawIfVisible(graphics, 1, PointF(0, 0));
    for (CGraphicsObj* object : {m_trailingButton, m_editField})
        if (object)
            object->DrawIfVisible(graphics, 1, PointF(0, 0));
}
