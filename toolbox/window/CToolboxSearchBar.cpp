#include "toolbox/window/CToolboxSearchBar.h"

#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <memory>

using namespace Gdiplus;

namespace {

constexpr ARGB kBackground = 0xFFD8D8D8;
constexpr ARGB kField = 0xFFFFFFFF;
constexpr ARGB kText = 0xFF202020;
constexpr ARGB kClearMark = 0xFF969696;
constexpr float kFieldMargin = 8;
constexpr float kClearSide = 12;

} // namespace

CToolboxSearchBar::CToolboxSearchBar()
{
    m_clearButton.SetVisible(false);
}

void CToolboxSearchBar::OnResized()
{
    const float right = float(ClientWidth()) - kFieldMargin;
    m_clearButton.SetRect(RectF(right - kClearSide - 4, (kHeight - kClearSide) / 2, kClearSide, kClearSide));
}

void CToolboxSearchBar::SetSearchText(const CString& text)
{
    m_text = text;
    m_fieldShown = true;
    m_clearButton.SetVisible(!text.IsEmpty());
    Repaint();
}

void CToolboxSearchBar::ClearSearch()
{
    m_text.Empty();
    m_fieldShown = false;
    m_clearButton.SetVisible(false);
    Repaint();
}

void CToolboxSearchBar::Paint(Graphics* graphics)
{
    const float width = float(ClientWidth()), height = float(ClientHeight());
    SolidBrush background{Color(kBackground)};
    graphics->FillRectangle(&background, 0.0f, 0.0f, width, height);
    const RectF field(kFieldMargin, kFieldMargin, width - 2 * kFieldMargin, height - 2 * kFieldMargin);
    SolidBrush white{Color(kField)};
    FillRoundRect(graphics, &white, field, field.Height);
    if (m_fieldShown) {
        std::unique_ptr<Font> font(CreateUiFont(15, 10));
        DrawTextInRectNoWrap(graphics, RectF(field.X + 10, field.Y, field.Width - 30, field.Height), m_text,
                             font.get(), kText, 0, 1, false);
    }
    if (m_clearButton.IsVisible()) {
        const RectF mark = m_clearButton.GetRect();
        Pen pen(Color(kClearMark), 1.5f);
        graphics->DrawLine(&pen, mark.X, mark.Y, mark.X + mark.Width, mark.Y + mark.Height);
        graphics->DrawLine(&pen, mark.X, mark.Y + mark.Height, mark.X + mark.Width, mark.Y);
    }
}
