/*
 * Turns a text of entries into a popup menu and keeps the index of the chosen one. Triggers
 * refresh the list, move the selection or open the menu; OpenMenu re-reads the inputs, builds the
 * menus and hands the window a relay that lives on its own stack frame. The relay passes the
 * choice to OnPopupMenuCommand, which stores it and fires the outputs. Removal or destruction cuts
 * the relay, so a menu still up cannot reach the component.
 */
#include "components/gui/window/CInstGuiDropList.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CArchive.h"
#include "platform/win/Crt.h"
#include "platform/window/CPopupMenuWnd.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"

#include <cmath>

namespace {

constexpr int16_t kViewInput = 0, kXInput = 1, kYInput = 2, kEntriesInput = 3, kOpenInput = 4, kIndexInput = 5,
                  kOptionInput = 6;
constexpr int16_t kTextOutput = 0, kIndexOutput = 1, kCountOutput = 2;

int ScreenHeight()
{
    WindowLayer* layer = WindowLayer::Existing();
    // A height of 0 means the screen is unknown, and DropListRowsPerColumn then never breaks for
    // height.
    return layer ? int(layer->Backend().ScreenRect().Height()) : 0;
}

} // namespace

CInstGuiDropList::~CInstGuiDropList() { Forget(); }

void CInstGuiDropList::Forget()
{
    if (m_relay)
        m_relay->owner = nullptr;
    m_relay = nullptr;
}

void CInstGuiDropList::OnAttach()
{
    CInst::OnAttach();
    Parse(true);
}

void CInstGuiDropList::OnRemove()
{
    m_request.SetActive(false);
    Forget();
    CInst::OnRemove();
}

void CInstGuiDropList::OnReinsert()
{
    CInst::OnReinsert();
    m_request.SetActive(true);
}

void CInstGuiDropList::LoadBin(CArchive& ar, int16_t)
{
    int32_t selected = 0;
    ar >> selected;
    m_selected = selected;
}

void CInstGuiDropList::SaveBin(CArchive& ar)
{
    ar << int32_t(m_selected);
}

void CInstGuiDropList::Parse(bool takeSelection)
{
    CConnectorIn* in = GetInputConnector(kEntriesInput);
    m_list = CInstGuiDropListEntries::Parse(in ? in->R2L_GetString(NextTriggerId()) : CString());
    if (!takeSelection)
        return;
    const int value = mouse_steps::PullInt(*this, kIndexInput, NextTriggerId());
    // An index outside the new list falls back to 0 here, while a trigger at the index input
    // ignores such a value and keeps the selection.
    m_selected = value >= 0 && value < m_list.Count() ? value : 0;
}

void CInstGuiDropList::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kEntriesInput) {
        Parse(true);
    } else if (input == kOpenInput) {
        if (!UiThread::IsRunning() || UiThread::IsUiThread())
            OpenMenu();
        else
            m_request.Ask(); // the modal loop must not hold this thread
    } else if (input == kIndexInput) {
        CConnectorIn* in = GetInputConnector(kIndexInput);
        if (!in || in->GetLinkCount() == 0)
            return;
        const int value = in->R2L_GetInt(id);
        if (value >= 0 && value < m_list.Count())
            m_selected = value;
    }
}

int CInstGuiDropList::R2L_GetInt(CallId, int16_t output)
{
    // An output may be pulled before the entries were read. This parse fills the list only, so a
    // loaded selection is kept.
    if (m_list.entries.empty())
        Parse(false);
    if (output == kIndexOutput)
        return m_selected;
    return output == kCountOutput ? m_list.Count() : 0;
}

CString CInstGuiDropList::R2L_GetString(CallId, int16_t output)
{
    if (output != kTextOutput)
        return CString();
    if (m_list.entries.empty())
        Parse(false);
    return m_list.TextOf(m_selected);
}

void CInstGuiDropList::RunUiRequest() { OpenMenu(); }

void CInstGuiDropList::OpenMenu()
{
    // A relay that is set means the menu is up; its loop runs other work, so a second trigger can
    // arrive here meanwhile.
    if (!Engine() || m_relay)
        return;
    const float y = mouse_steps::PullFloat(*this, kYInput, NextTriggerId());
    const float x = mouse_steps::PullFloat(*this, kXInput, NextTriggerId());
    CConnectorIn* view = GetInputConnector(kViewInput);
    Gdiplus::RectF asked(x, y, 1.0f, 1.0f);
    CSchematicControlArea* area = view ? view->R2L_GetWndArea(NextTriggerId(), &asked, 1.0f) : nullptr;
    ISchematicControlParent* window = area ? area->GetParent() : nullptr;
    if (!window)
        return;
    const Gdiplus::RectF pixels = area->GetRect();
    // Adding 0.5 before the floor rounds to the nearest pixel: 10.4 gives 10 and 10.5 gives 11.
    const POINT corner{crt::FloatToInt(std::floor(pixels.X + 0.5)), crt::FloatToInt(std::floor(pixels.Y + 0.5))};

    CConnectorIn* indexIn = GetInputConnector(kIndexInput);
    const bool checks = indexIn && indexIn->GetLinkCount() > 0;
    const int checked = checks ? indexIn->R2L_GetInt(NextTriggerId()) : -1;
    // Also resets the selection to the index input's value, or to 0, before the user chooses.
    Parse(true);
    CConnectorIn* optionIn = GetInputConnector(kOptionInput);
    const CString option = optionIn ? optionIn->R2L_GetString(NextTriggerId()) : CString();
    const int rows = DropListRowsPerColumn(option, m_list.Count(), CPopupMenuWnd::kItemHeight, ScreenHeight());
    CInstGuiDropListMenu menus(m_list, rows, checks && checked < m_list.Count() ? checked : -1);

    // The window tracks the menu in a loop that runs other work, which may remove or
    // destroy this component: the relay on this frame outlives it and hears for it.
    MenuRelay relay(this);
    m_relay = &relay;
    window->ShowContextMenu(&relay, corner, menus.Outer().GetSubMenu(0));
    // A null owner means Forget ran and the component may be destroyed, so from here on no member
    // may be touched in that case.
    if (relay.owner)
        m_relay = nullptr;
}

void CInstGuiDropList::OnPopupMenuCommand(int index)
{
    if (index < 0 || index >= m_list.Count())
        return;
    // Stored before the outputs fire, because receivers pull the text and the index back from this
    // component.
    m_selected = index;
    const CallId id = NextTriggerId();
    mouse_steps::Fire(*this, kTextOutput, id);
    mouse_steps::Fire(*this, kIndexOutput, id);
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}
