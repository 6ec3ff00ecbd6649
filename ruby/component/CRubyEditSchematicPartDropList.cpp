// The drop list a Ruby component's code asks for: a popup of the window that shows the
// View input's panel, answered through dropListFinished. UI thread.
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/window/CPopupMenuWnd.h"
#include "platform/window/PointerServices.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/component/CRubyEditSchematicPart.h"
#include "ruby/component/RubyDropList.h"

#include <cmath>

// Returns false for a component without an engine, for an input out of range and for a panel that
// has no parent window; otherwise it returns the window's own answer. The request id is stored
// before the window is looked up, so it changes even when none is found.
bool CRubyEditSchematicPart::CreateDropList(int32_t input, int32_t id, const Gdiplus::Point& position,
                                            const CString& items, int32_t value, const std::vector<int32_t>& disabled,
                                            const CString& style)
{
    if (!m_component.Engine() || input < 0 || input >= m_component.GetInputCount())
        return false;
    // OnDropListCommand passes this id back as the first argument of dropListFinished.
    m_component.SetGuiRequestId(id);
    Gdiplus::RectF area(float(position.X), float(position.Y), 1.0f, 1.0f);
    CSchematicControlArea* context =
        m_component.GetInput(input)->R2L_GetWndArea(m_component.NextTriggerId(), &area, 1.0f);
    ISchematicControlParent* window = context ? context->GetParent() : nullptr;
    if (!window)
        return false;
    // The menu answers with an index alone, so the raw text is kept for OnDropListCommand to find
    // the item's text in.
    m_dropListItems = items;
    const std::vector<RubyDropItem> list = ParseNestedItemList(items);
    const RECT screen = GetMonitorWorkArea();
    const int columns =
        DropListColumnLength(int(list.size()), style, CPopupMenuWnd::kItemHeight, int(screen.bottom - screen.top));
    RubyDropListMenu menu(list, value, disabled, columns);
    const Gdiplus::RectF pixels = context->GetRect();
    // Rounds to the nearest pixel on both sides of zero: -3.7 gives -4, where a bare cast would
    // give -3.
    const POINT at{LONG(std::floor(pixels.X + 0.5f)), LONG(std::floor(pixels.Y + 0.5f))};
    // OnPopupMenuCommand reads this flag; cleared, it sends the answer to OnDropListCommand and
    // not to the snippet commands.
    m_snippetMenuOpen = false;
    return window->ShowContextMenu(&m_component, at, &menu.Menu());
}

void CRubyEditSchematicPart::OnDropListCommand(int index)
{
    // An index outside the list gives an empty text, and dropListFinished is still called with it.
    const CString text = DropListItemText(m_dropListItems, index);
    m_component.CallRubyMethod(CString("dropListFinished"),
                   {CRubyArg::Int(m_component.GetGuiRequestId()), CRubyArg::Int(index), CRubyArg::String(text)});
    if (m_component.Engine())
        GetSchematicViewServices().RedrawWindow(View());
    m_dropListItems = CString();
}
