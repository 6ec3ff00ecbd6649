/*
 * Draws a search field with its text and a clear mark, and opens an in-place edit control over the
 * field when it is clicked. Edits flow from the control through OnEditTextChanged into m_text and
 * on to the callback. SetSearchText and ClearSearch change the same state without calling it, so a
 * caller who needs the report makes it, as OnLButtonDown does after clearing.
 */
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

CToolboxSearchBar::~CToolboxSearchBar()
{
    // m_edit is declared before m_text and m_textChanged and so is destroyed after them; detaching
    // keeps a late report from reaching members that are gone.
    m_edit.DetachListener();
}

const MessageMap* CToolboxSearchBar::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CToolboxSearchBar, &CToolboxSearchBar::OnLButtonDown>(WM_LBUTTONDOWN),
    };
    static const MessageMap map{CPaddedWnd::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

RectF CToolboxSearchBar::FieldRect() const
{
    const float width = float(ClientWidth()), height = float(ClientHeight());
    return RectF(kFieldMargin, kFieldMargin, width - 2 * kFieldMargin, height - 2 * kFieldMargin);
}

LRESULT CToolboxSearchBar::OnLButtonDown(WPARAM, LPARAM point)
{
    const PointF at(float(GET_X_LPARAM(point)), float(GET_Y_LPARAM(point)));
    // Tested before the field, since the button lies inside it and a click there would otherwise
    // open the edit.
    if (m_clearButton.IsVisible() && m_clearButton.GetRect().Contains(at)) {
        ClearSearch();
        if (m_textChanged)
            m_textChanged(m_text);
    } else if (FieldRect().Contains(at)) {
        OpenEdit();
    }
    return 0;
}

bool CToolboxSearchBar::OpenEdit()
{
    if (m_edit.IsWindow())
        return true;
    const RectF field = FieldRect();
    // Left of the clear button, inside the rounded ends.
    const RECT r{int(field.X + 10), int(field.Y + 2), int(field.X + field.Width - 30), int(field.Y + field.Height - 2)};
    // At a client width of 200 and height of 39 the edit spans 18 to 162 across and 10 to 29 down.
    // A bar too small to leave a positive area answers false and opens nothing.
    if (r.right <= r.left || r.bottom <= r.top || !m_edit.CreateEdit(WS_CHILD, r, this, 1))
        return false;
    m_edit.SetFontSpec("Arial", 0, 0);
    m_edit.SetWindowText(m_text.GetString());
    m_edit.ShowWindow(SW_SHOW);
    m_edit.SetFocus();
    m_edit.SelectAll();
    m_fieldShown = true;
    return m_edit.IsWindow();
}

void CToolboxSearchBar::OnEditTextChanged()
{
    if (m_clearing)
        return;
    m_text = m_edit.GetWindowText().c_str();
    m_fieldShown = true;
    m_clearButton.SetVisible(!m_text.IsEmpty());
    Repaint();
    // Called last, so that the callback finds m_text and the clear button already up to date.
    if (m_textChanged)
        m_textChanged(m_text);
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
    if (m_edit.IsWindow()) {
        m_clearing = true; // the edit's last reports are not the user's
        m_edit.EndEdit();
        m_clearing = false;
    }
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
    const RectF field = FieldRect();
    SolidBrush white{Color(kField)};
    FillRoundRect(graphics, &white, field, field.Height);
    if (m_fieldShown) {
        std::unique_ptr<Font> font(CreateUiFont(15, 10));
        // The text starts at the same x as the edit, and at width 200 its rectangle ends at 172,
        // clear of the mark that begins at 176.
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
