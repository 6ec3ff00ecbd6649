// The schematic window's keys. Every key reaches the engine's key path (the schematic's key
// components and the computer keyboard's notes) and then refreshes the hover, unless it
// repeats; in the editor the edit-mode table acts first. A run-time view (the plug-ins)
// only takes the focus on Escape.
#include "view/CSchematicWnd.h"

#include "base/COptions.h"
#include "base/RunMode.h"
#include "editor/actions/CActionDeleteSelected.h"
#include "editor/actions/CActionOffsetGuiSelection.h"
#include "editor/actions/CActionOffsetSelected.h"
#include "engine/handle/CInstHandle.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/KeyState.h"
#include "platform/win/MessageBox.h"

#include <cmath>

namespace {

// Windows gives letter and digit keys the ASCII code of the capital letter or digit as their
// virtual-key code (67 is C, 49 is 1) and defines no VK_ names for them.
constexpr int kKeyC = 67, kKeyD = 68, kKeyF = 70, kKeyS = 83, kKeyT = 84, kKeyX = 88;
constexpr int kKey1 = 49, kKey9 = 57;
constexpr int kF1 = 112, kF24 = 135;
// Types whose Tab starts a wireless walk.
constexpr int kWirelessGroups[] = {401, 402, 419};
// Bit 30 of a key message's data: the key was already down (auto-repeat).
constexpr LPARAM kRepeatBit = LPARAM(1) << 30;
// The canvas side in grid squares. Multiplied by the zoom it is the far limit that a keyboard move
// may not cross, 7168 at zoom 7.
constexpr float kCanvasSquares = 1024.0f;

// GetKeyState sets the high bit while the key is down, which makes the SHORT negative. The low bit
// is the toggle state and must not count, so a test against zero would be wrong here.
bool Held(int vk) { return GetKeyState(vk) < 0; }

bool IsWirelessType(const CInstHandle& h)
{
    const int type = h.GetTypeId();
    for (int group : kWirelessGroups)
        if (type == group)
            return true;
    return false;
}

// One axis of a keyboard move: the delta and the origin after it.
void NudgeAxis(float position, float size, float viewPosition, float clientEnd, float scroll, float limit,
               float& delta, float& origin)
{
    // Scrolling looks at where the selection is now, not at the arrow's direction: a selection
    // partly hidden before the near edge pulls the origin back, down to 0 at the least. With
    // scroll 15, an origin of 40 becomes 25.
    if (viewPosition < 0)
        origin = origin - scroll > 0 ? origin - scroll : 0;
    // A step that would cross the canvas edge is dropped whole, not shortened, so a selection half
    // a square from the edge stays where it is. The scroll above can still happen.
    if (position + delta < 0)
        delta = 0;
    // This still uses the view position from before the first scroll. A selection larger than the
    // window with both ends outside takes both steps, and they cancel out unless the first was
    // clamped at 0.
    if (viewPosition + size > clientEnd)
        origin = origin + scroll > 0 ? origin + scroll : 0;
    if (position + size + delta > limit)
        delta = 0;
}

// Shift moves to the previous or next whole grid line.
float SnapStep(bool backward, float at, float zoom)
{
    // The position is in grid squares and the result in scaled units. From 3.4 the backward step
    // is 3 - 3.4 = -0.4 squares and the forward one 4 - 3.4 = 0.6. From exactly 3 both are a full
    // square, so a position on a line still moves.
    return backward ? (std::ceil(at - 1) - at) * zoom : (std::trunc(at + 1) - at) * zoom;
}

} // namespace

// In drag modes other than 0 and 3 the edit-mode table is skipped, but the key still goes to the
// engine. Two paths end early without the engine seeing the key: a shortcut that inserted a
// component, and an EditKey that returned false.
LRESULT CSchematicWnd::OnKeyDown(WPARAM vk, LPARAM data)
{
    HideHoverTip();
    CSynth* engine = GetEngine();
    if (!m_editFlag) {
        if (vk == WPARAM(VK_ESCAPE) && engine)
            SetFocus();
    } else if (m_dragMode == 3) {
        // Shift and Ctrl change what a drop would make, so the drag is replayed at its present end
        // to bring the preview up to date although the mouse has not moved.
        if (vk == WPARAM(VK_SHIFT) || vk == WPARAM(VK_CONTROL))
            OnLinkDrag(m_drag.linkStart, m_drag.linkEnd);
    } else if (m_dragMode == 0) {
        // Shortcuts need all three modifiers up, which leaves combinations such as Shift+C or
        // Ctrl+Shift+S to EditKey even when the bare letter is a shortcut.
        if (!Held(VK_SHIFT) && !Held(VK_CONTROL) && !Held(VK_MENU)) {
            const int type = GetTypeForShortcutKey(vk);
            if (type >= 0 && InsertByShortcut(type))
                return 0;
        }
        if (!EditKey(vk, data))
            return Default();
    }
    FinishKeyDown(vk, data);
    return Default();
}

// Auto-repeated presses do reach the engine, and just the hover refresh is left out for them.
void CSchematicWnd::FinishKeyDown(WPARAM vk, LPARAM data)
{
    PassKeyToEngine(vk, data, true);
    if (!(data & kRepeatBit))
        RefreshHover();
}

LRESULT CSchematicWnd::OnKeyUp(WPARAM vk, LPARAM data)
{
    // The release of any key ends a keyboard nudge of panel items, which NudgeGuiItems leaves
    // marked as running.
    m_drag.keyboardNudge = false;
    if ((vk == WPARAM(VK_SHIFT) || vk == WPARAM(VK_CONTROL)) && m_dragMode == 3)
        OnLinkDrag(m_drag.linkStart, m_drag.linkEnd);
    PassKeyToEngine(vk, data, false);
    RefreshHover();
    return Default();
}

void CSchematicWnd::PassKeyToEngine(WPARAM vk, LPARAM data, bool down)
{
    CSynth* engine = GetEngine();
    if (!engine)
        return;
    // The low word of the message data is the repeat count and the high word holds the key flags.
    // Bit 30, tested above as the repeat bit, therefore reaches the engine as bit 14 (0x4000) of
    // the flags.
    const unsigned repeat = unsigned(data & 0xFFFF);
    const unsigned flags = unsigned((data >> 16) & 0xFFFF);
    // The mutex belongs to the engine, so the null test has to come first. The lock is taken here
    // and held until the engine's handler returns.
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    if (down)
        engine->OnKeyDown(unsigned(vk), repeat, flags);
    else
        engine->OnKeyUp(unsigned(vk), repeat, flags);
}

// The result says whether the key goes on to the engine, not whether the table used it: a key
// without an entry returns true as well. The selection is a copy, so a case may change the real
// one while still reading this.
bool CSchematicWnd::EditKey(WPARAM vk, LPARAM)
{
    const bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL), alt = Held(VK_MENU);
    const int key = int(vk);
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    switch (key) {
    case VK_TAB:
        // A walk that is already running continues with an empty handle, whatever is selected.
        // Starting one takes exactly one selected component of a wireless type, and any other Tab
        // steps through the components.
        if (m_modifier.IsTracing() || (selection.size() == 1 && IsWirelessType(selection[0]))) {
            const CInstHandle from = m_modifier.IsTracing() ? CInstHandle() : selection[0];
            shift ? m_modifier.TracePrev(from) : m_modifier.TraceNext(from);
            Redraw();
        } else {
            shift ? m_modifier.SelectPrevComponent({}) : m_modifier.SelectNextComponent({});
            Redraw();
        }
        return true;
    case VK_RETURN:
        m_modifier.DeliverKeyboardMidi(0);
        Redraw();
        m_modifier.RefreshPathBar(false);
        return true;
    case VK_ESCAPE:
        // With Shift the selection and the walk are kept and the window is just repainted.
        if (shift) {
            Redraw();
            m_modifier.RefreshPathBar(false);
        } else if (!selection.empty()) {
            ClearSelectionAndWalk();
            Redraw();
        }
        return true;
    case VK_PRIOR:
        // The option swaps the meaning of Page Up and Page Down. The result is ignored, so the key
        // reaches the engine even when there was no level to go to.
        GetOptions().pageUpLeavesModule ? GoDownLevel() : GoUpLevel();
        return true;
    case VK_NEXT:
        GetOptions().pageUpLeavesModule ? GoUpLevel() : GoDownLevel();
        return true;
    case VK_HOME:
        GoHome();
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return ArrowKey(vk);
    case VK_DELETE:
        // The selection keys do nothing while nothing is selected.
        if (!selection.empty() && IsEditingAllowed()) {
            DeleteSelection();
            Redraw();
            m_modifier.RefreshPathBar(false);
        }
        return true;
    case kKeyC:
    case kKeyD:
    case kKeyF:
        if (shift && !selection.empty())
            MakeClipping(vk);
        return true;
    case kKeyX:
        if (!shift)
            RepaintSelection();
        else if (!selection.empty())
            MakeClipping(vk);
        return true;
    case kKeyS:
        if (ctrl && shift)
            AskClearModuleNumbers();
        return true;
    case kKeyT:
        // All three modifiers also satisfy the Ctrl+Shift test below, so this case must come
        // first. Its false keeps the key from the engine.
        if (ctrl && shift && alt) {
            OpenTriggerLimitDialog();
            return false;
        }
        if (ctrl && shift)
            ToggleToolboxSelectionView();
        return true;
    case VK_OEM_PLUS:
    case VK_OEM_MINUS:
        m_modifier.SetZoom(m_modifier.GetCurrentZoom() + (key == VK_OEM_PLUS ? 1.0f : -1.0f));
        Redraw();
        RefreshHover();
        return true;
    default:
        break;
    }
    // Key 1 goes to path level 0 and key 9 to level 8. While the keyboard MIDI is open the digits
    // do nothing here and pass on to the engine.
    if (key >= kKey1 && key <= kKey9 && !m_modifier.IsKeyboardMidiOpen())
        m_modifier.GoToPathLevel(key - kKey1);
    else if (key >= kF1 && key <= kF24)
        shift ? m_modifier.SetBookmark(key) : void(m_modifier.GoToBookmark(key));
    return true;
}

// Selected items on a selected module's panel take the arrow before the module itself does.
// Without this order the arrow would move the whole module instead of its panel items.
bool CSchematicWnd::ArrowKey(WPARAM vk)
{
    const CInstHandle itemsModule = m_modifier.GetPanelItemsModule();
    if (!itemsModule.IsEmpty() && m_modifier.IsSelected(itemsModule) && itemsModule.IsModule() &&
        m_modifier.GetSelectedPanelItemCount() > 0) {
        NudgeGuiItems(vk);
        return true;
    }
    if (m_modifier.CopySelection().empty())
        return false; // a key component sees nothing of an arrow that moves nothing
    NudgeSelection(vk);
    return true;
}

// The numbers are cleared directly in the engine, not through PerformAction as the other edits
// here are, and not before the user has answered Yes.
void CSchematicWnd::AskClearModuleNumbers()
{
    CSynth* engine = GetEngine();
    if (!engine || AfxMessageBox("Clear the module numbers of every module in the schematic?", MB_YESNO) != IDYES)
        return;
    engine->ClearModuleNumbers();
    Redraw();
    m_modifier.RefreshPathBar(false);
}

void CSchematicWnd::ClearSelectionAndWalk()
{
    m_modifier.ClearSelection(true);
    ClearPanelLinks();
}

void CSchematicWnd::ClearPanelLinks() { m_modifier.ClearTrace(); }

bool CSchematicWnd::GoUpLevel()
{
    if (!m_modifier.LeaveModule())
        return false;
    Redraw();
    RefreshHover();
    return true;
}

// With one module selected the result is that of MoveIntoModule: a closed module gives false, and
// GoDeeper is not tried in its place.
bool CSchematicWnd::GoDownLevel()
{
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    if (selection.size() == 1 && selection[0].IsModule())
        return MoveIntoModule();
    if (!m_modifier.GoDeeper())
        return false;
    Redraw();
    return true;
}

bool CSchematicWnd::MoveIntoModule()
{
    // A module whose edit-permission byte is clear keeps its contents closed.
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    // EnterModule stands last because it makes the change, and the tests before it must have
    // passed by then.
    if (selection.size() != 1 || selection[0].GetPanelFlag() == 0 || !m_modifier.EnterModule(selection[0]))
        return false;
    Redraw();
    RefreshHover();
    return true;
}

void CSchematicWnd::DeleteSelection()
{
    m_dragMode = 0;
    PerformAction(std::make_unique<CActionDeleteSelected>(&m_modifier));
    // A deleted component can take the hovered link with it, so the hover must not keep a pointer
    // to that link after the action.
    m_hover.linkHovering = false;
    m_hover.hoveredLink = nullptr;
}

CSchematicWnd::SelectionNudge CSchematicWnd::ComputeSelectionNudge(WPARAM key, const Gdiplus::RectF& b,
                                                                    const Gdiplus::PointF& origin, const RECT& client,
                                                                    float z)
{
    SelectionNudge n{{0, 0}, origin};
    switch (int(key)) {
    case VK_LEFT: n.delta.X = -z; break;
    case VK_UP: n.delta.Y = -z; break;
    case VK_RIGHT: n.delta.X = z; break;
    case VK_DOWN: n.delta.Y = z; break;
    default: return n;
    }
    // The bounds are in canvas units, and subtracting the origin gives the place in the window. At
    // zoom 10, a Right arrow on a selection from 100 to 150 in a window 140 wide moves it by 10
    // and scrolls the origin from 0 to 15.
    const float s = 1.5f * z, limit = kCanvasSquares * z;
    NudgeAxis(b.X, b.Width, b.X - origin.X, float(client.right), s, limit, n.delta.X, n.origin.X);
    NudgeAxis(b.Y, b.Height, b.Y - origin.Y, float(client.bottom), s, limit, n.delta.Y, n.origin.Y);
    return n;
}

void CSchematicWnd::NudgeSelection(WPARAM key)
{
    // The flag is up for the length of this call, including the action and the redraw, so an early
    // return added below would leave it set.
    m_componentNudge = true;
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const SelectionNudge n = ComputeSelectionNudge(key, m_modifier.GetSelectionBoundsEx(false, true, false), o,
                                                   GetClientRect(), m_modifier.GetCurrentZoom());
    const bool scrolled = n.origin.X != o.X || n.origin.Y != o.Y;
    if (scrolled) {
        // The contents move against the origin: an origin 15 larger shifts everything 15 to the
        // left. The remembered press point follows, so it stays over the same place on the canvas.
        m_mouseDownPoint.x -= LONG(std::lround(n.origin.X - o.X));
        m_mouseDownPoint.y -= LONG(std::lround(n.origin.Y - o.Y));
        m_modifier.SetOrigin(n.origin);
    }
    const bool moved = n.delta.X != 0 || n.delta.Y != 0;
    // An arrow that the canvas edge blocks performs no action, though it may still have scrolled
    // the view.
    if (moved)
        PerformAction(std::make_unique<CActionOffsetSelected>(&m_modifier, n.delta.X, n.delta.Y));
    if (moved || scrolled) {
        m_modifier.RefreshPathBar(true);
        Redraw();
    }
    m_componentNudge = false;
}

Gdiplus::PointF CSchematicWnd::ComputeGuiItemNudge(WPARAM key, const Gdiplus::PointF& at, float z, bool ctrl,
                                                   bool shift)
{
    // Ctrl moves by an eighth of a square and wins over Shift, which snaps only when Ctrl is up.
    // At zoom 8 a plain arrow moves 8 and Ctrl with an arrow moves 1.
    const float step = ctrl ? z * 0.125f : z;
    const bool snap = shift && !ctrl;
    switch (int(key)) {
    case VK_LEFT: return {snap ? SnapStep(true, at.X, z) : -step, 0};
    case VK_RIGHT: return {snap ? SnapStep(false, at.X, z) : step, 0};
    case VK_UP: return {0, snap ? SnapStep(true, at.Y, z) : -step};
    case VK_DOWN: return {0, snap ? SnapStep(false, at.Y, z) : step};
    default: return {0, 0};
    }
}

void CSchematicWnd::NudgeGuiItems(WPARAM key)
{
    m_drag.keyboardNudge = true;
    HideHoverTip();
    const Gdiplus::PointF delta = ComputeGuiItemNudge(key, m_modifier.GetPanelItemOrigin(),
                                                      m_modifier.GetCurrentZoom(), Held(VK_CONTROL), Held(VK_SHIFT));
    if (delta.X == 0 && delta.Y == 0)
        return;
    // The rectangle has to be read before the action, since the repaint must cover the place the
    // items left as well as the one they reach.
    Gdiplus::RectF before = m_modifier.GetPanelItemRect();
    PerformAction(std::make_unique<CActionOffsetGuiSelection>(&m_modifier, m_panelEditor.m_selection, delta));
    Gdiplus::RectF::Union(before, before, m_modifier.GetPanelItemRect());
    if (CInst* module = m_modifier.GetPanelItemsModule().Get())
        RedrawInstanceArea(module, ToClientRect(before));
    m_modifier.RefreshPathBar(true);
}

// False means nothing was inserted, and OnKeyDown then lets EditKey handle the same key.
bool CSchematicWnd::InsertByShortcut(int typeId)
{
    if (m_modifier.GetInsertCountForType(typeId) == 0 || m_modifier.IsKeyboardMidiOpen())
        return false;
    const float z = m_modifier.GetCurrentZoom();
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    POINT at;
    if (selection.size() == 1) {
        const Gdiplus::RectF r = selection[0].GetScaledRect(z);
        // The new component goes one square below the selected one, shifted right by an amount
        // that depends on its type. At zoom 10, below a rectangle at (100, 40) of height 30, type
        // 1 lands at (120, 80) and type 138 at (100, 80).
        const float e = typeId == 1 ? 2 * z : (typeId == 138 || typeId == 402) ? 0 : z;
        at = {LONG(r.X + e), LONG(r.GetBottom() + z)};
    } else {
        at = m_modifier.IntPointFromModule(m_lastPoint);
    }
    CInst* created = CreateComponentForKind(at, typeId);
    if (!created)
        return false;
    InsertHandles({CInstHandle(created)});
    return true;
}
