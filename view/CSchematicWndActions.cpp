// The schematic window's one road for edits: every action goes through PerformAction,
// which finds the module it acts in, replays it into that module's synchronised copies,
// pushes it and its copies onto the undo stack, then lets the wireless links, the touched
// components and the audio code follow, in that order. Around it the operations that
// build actions for other parts: connector commands, state and code changes, connector
// types, new components and the links the auto-link machine offers.
#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "catalogue/ShortcutKeys.h"
#include "editor/CTriggerLimitDlg.h"
#include "editor/actions/CActionAddConnector.h"
#include "editor/actions/CActionChangeCode.h"
#include "editor/actions/CActionChangeEdit.h"
#include "editor/actions/CActionChangeConnectorType.h"
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionDeleteConnector.h"
#include "editor/actions/CActionDropItems.h"
#include "editor/actions/CActionMoveConnector.h"
#include "editor/actions/CActionStateChange.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/CStateData.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/synth/CSynth.h"
#include "platform/win/KeyState.h"
#include "platform/win/MessageBox.h"
#include "platform/window/PointerServices.h"

namespace {

// The types whose box starts at the point itself rather than two squares above it.
constexpr int kEditTypes[] = {11, 29, 88, 236, 406};
constexpr int kRubyType = 1110;
constexpr int kModuleOutputType = 139;
// Kinds below this name a module output whose first connector has the type -kind - 2000.
constexpr int kModuleOutputKinds = -2000;

// True for the types in kEditTypes, which CreateComponentForKind places without the upward shift.
bool IsEditType(int type)
{
    for (int t : kEditTypes)
        if (t == type)
            return true;
    return false;
}

bool Contains(const CString& text, const char* part) { return text.Find(part) >= 0; }

// Text, markers and scroll position all count, so a moved marker or a scrolled view is recorded
// even when the text is equal.
bool SameCode(const CMultiLineStateData& a, const CMultiLineStateData& b)
{
    return a.text == b.text && a.markers == b.markers && a.firstVisibleLine == b.firstVisibleLine;
}

} // namespace

// Takes ownership of the action. The label target and hovered component are cleared even if the
// action is null or dropped, so a caller that wants to edit a label must set its target after this
// call or, like ApplyConnectorCommand, not make the call.
void CSchematicWnd::PerformAction(std::unique_ptr<CAction> action)
{
    m_drag.labelEditTarget = CInstHandle();
    m_drag.labelEditConnector = -1;
    m_hovered = nullptr;
    // A recovery copy being written must see the schematic as it was: the edit is dropped.
    if (m_recoverySaving || !action)
        return;
    m_actionRunning = true;
    if (!action->KeepsEditMode())
        m_dragMode = 0;
    // Asked now because the action is moved into the undo stack below, while the answer is needed
    // after that.
    const bool affectsStreams = action->AffectsStreams();
    {
        // The scheduler's timer path walks the same link lists on its own thread.
        EngineLockScope lock;
        // The copies are built from the original while this function still holds it. An empty
        // location means there is nothing to replicate into.
        std::vector<std::unique_ptr<CAction>> copies;
        if (action->ReplicatesToSyncedModules())
            if (const CInstHandle location = ActionLocation(*action); !location.IsEmpty())
                copies = m_modifier.CollectSyncCopies(*action, location);
        // The unique_ptrs are empty once moved into the stack, so plain pointers are gathered
        // first for FinishActions. The original leads and its copies follow; the stack owns them.
        std::vector<CAction*> pushed{action.get()};
        m_undoStack.Push(std::move(action));
        for (auto& copy : copies) {
            pushed.push_back(copy.get());
            m_undoStack.Push(std::move(copy));
        }
        m_modifier.SetModified(m_undoStack.IsModified());
        // Runs after every copy has been pushed, still under the engine lock.
        FinishActions(pushed, true, false, false);
    }
    // The listeners are told after this function's own lock scope has ended.
    if (CSynth* engine = GetEngine())
        engine->NotifyListenersLocked(affectsStreams, false, true);
    // A keyboard nudge is redrawn here. Other callers, such as RecordStateChange and
    // InsertHandles, call Redraw themselves.
    if (m_drag.keyboardNudge)
        Redraw();
    StartRecoveryTimer();
}

// Finds the module whose synchronised copies should get the action. A panel action belongs to the
// module being edited on the panel, an action that asks for it to the one selected component, and
// the rest to the current module.
CInstHandle CSchematicWnd::ActionLocation(const CAction& action) const
{
    if (action.IsGuiAction())
        return m_panelEditor.GetEditedModule().GetSyncRoot();
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    if (action.UsesSelectionLocation() && selection.size() == 1)
        return selection[0];
    return m_modifier.GetCurrentModuleHandle().GetSyncRoot();
}

// Two full passes: the wireless links of all actions are settled before any component is notified.
// An original with two copies gives three UpdateWireless calls and then three NotifyComponents
// calls, so no component is told while another action's links are out of date.
void CSchematicWnd::FinishActions(const std::vector<CAction*>& actions, bool afterDo, bool afterRedo, bool afterUndo)
{
    for (CAction* a : actions)
        a->UpdateWireless(afterDo, afterRedo, afterUndo);
    for (CAction* a : actions)
        a->NotifyComponents(afterDo, afterRedo, afterUndo);
}

// False means there was nothing to undo or the stack refused, and then nothing is notified or
// redrawn.
bool CSchematicWnd::UndoLast()
{
    // Fetched before the undo, because afterwards the last applied action is a different one. The
    // pointer is used again below to tell the listeners whether streams are affected.
    CAction* action = m_undoStack.GetLastApplied();
    if (!action)
        return false;
    {
        EngineLockScope lock;
        if (!m_undoStack.UndoLast())
            return false;
        m_modifier.SetModified(m_undoStack.IsModified());
        FinishActions({action}, false, false, true);
    }
    if (CSynth* engine = GetEngine())
        engine->NotifyListenersLocked(action->AffectsStreams(), false, true);
    Redraw();
    return true;
}

// The mirror of UndoLast: the action is fetched before the redo moves it, then finished with the
// redo flag in place of the undo flag.
bool CSchematicWnd::RedoLast()
{
    CAction* action = m_undoStack.GetLastUndone();
    if (!action)
        return false;
    {
        EngineLockScope lock;
        if (!m_undoStack.RedoLast())
            return false;
        m_modifier.SetModified(m_undoStack.IsModified());
        FinishActions({action}, false, true, false);
    }
    if (CSynth* engine = GetEngine())
        engine->NotifyListenersLocked(action->AffectsStreams(), false, true);
    Redraw();
    return true;
}

void CSchematicWnd::ClearUndoStack()
{
    CSynth* engine = GetEngine();
    if (!engine) {
        m_undoStack.Clear();
        return;
    }
    // Components the actions still hold are deleted as at the engine's end: nothing of
    // theirs reaches back into the schematic they left.
    EngineLockScope lock;
    // SetClosing hands back the earlier state, which is restored afterwards. If the engine was
    // already closing, it is still closing when this returns.
    const bool closing = engine->SetClosing(true);
    m_undoStack.Clear();
    engine->SetClosing(closing);
}

// May show a message box, so it should be asked only when the user has really tried to edit. In
// the other run modes the refusal is silent.
bool CSchematicWnd::IsEditingAllowed()
{
    if (m_editFlag)
        return true;
    const int mode = GetRunMode();
    if (mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt)
        AfxMessageBox("The schematic cannot be edited in this view.", MB_OK);
    return false;
}

// Turns a command text into an action. Delete and Add are found anywhere in the text, so they can
// carry a "$", which sets the action's flag: "*Add$" adds a connector with the flag on. Name and
// the two moves must match exactly.
void CSchematicWnd::ApplyConnectorCommand(const CInstHandle& component, int index, const CString& command)
{
    std::unique_ptr<CAction> action;
    if (Contains(command, "*Delete"))
        action = std::make_unique<CActionDeleteConnector>(&m_modifier, component, index);
    else if (Contains(command, "*Add"))
        action = std::make_unique<CActionAddConnector>(&m_modifier, component, index);
    else if (command == "*Name") {
        // Naming makes no action yet. It returns before PerformAction, which would clear the
        // target set here.
        m_drag.labelEditTarget = component;
        m_drag.labelEditConnector = index;
        StartLabelEdit();
        return;
    } else if (command == "*MoveUp" || command == "*MoveDn") {
        const bool up = command == "*MoveUp";
        // A connector that cannot move that way leaves the action null, and the command ends
        // without an undo step.
        if (component.CanMoveConnector(index, up))
            action = std::make_unique<CActionMoveConnector>(&m_modifier, component, index, up);
    }
    if (!action)
        return;
    if (Contains(command, "$"))
        action->SetFlag(true);
    PerformAction(std::move(action));
}

void CSchematicWnd::ChangeConnectorType(const CInstHandle& component, int index, int type)
{
    PerformAction(std::make_unique<CActionChangeConnectorType>(&m_modifier, component, index, type));
}

// Takes ownership of the new state. The state to return to is read from the component here, so
// this must be called before the new state is applied to it.
void CSchematicWnd::RecordStateChange(CInst* component, std::unique_ptr<CStateData> state)
{
    if (!component || !state)
        return;
    std::unique_ptr<CStateData> before(component->GetData());
    PerformAction(std::make_unique<CActionStateChange>(&m_modifier, CInstHandle(component), std::move(before),
                                                         std::move(state)));
    Redraw();
    m_modifier.RefreshPathBar(false);
}

void CSchematicWnd::RecordCodeChange(CInst* component, const CMultiLineStateData& before,
                                     const CMultiLineStateData& after)
{
    if (!component || SameCode(before, after))
        return;
    // PerformAction takes the same lock inside this scope, so the lock has to admit a second entry
    // by its own thread. The listeners are therefore notified while it is still held here.
    EngineLockScope lock;
    PerformAction(std::make_unique<CActionChangeCode>(&m_modifier, CInstHandle(component), before, after));
}

// Unchanged text leaves no undo step. What follows depends on how the edit ended: a click
// elsewhere is passed on to the schematic, Tab moves the selection, and anything else just
// redraws.
void CSchematicWnd::OnEditCommit(const EditNotifyRecord& record)
{
    if (record.oldText != record.newText)
        PerformAction(std::make_unique<CActionChangeEdit>(&m_modifier, CInstHandle(record.component), record.oldText,
                                                          record.newText));
    CSynth* engine = GetEngine();
    // While something holds the mouse capture, m_pressed is left alone in both branches below.
    const bool captured = engine && engine->GetMouseCaptureHolder();
    if (!record.tab && record.clickThrough) {
        // The click that ended the edit acts on the schematic too.
        if (!captured)
            m_pressed = nullptr;
        RecreateBuffers();
        // The record carries no position, so the pointer's present place is used for the replayed
        // press.
        POINT at = GetPointerPos();
        ScreenToClient(&at);
        OnLButtonDown(0, MAKELPARAM(at.x, at.y));
        m_buttonDown = false;
        return;
    }
    if (!record.tab) {
        Redraw();
        return;
    }
    RecreateBuffers();
    if (!captured)
        m_pressed = nullptr;
    const CInstHandle from(record.component);
    // Shift with Tab goes to the previous component, Tab alone to the next.
    GetKeyState(VK_SHIFT) < 0 ? m_modifier.SelectPrevComponent(from) : m_modifier.SelectNextComponent(from);
    Redraw();
}

Gdiplus::RectF CSchematicWnd::GetSelectionBounds(bool withLabels) const
{
    return m_modifier.GetSelectionRect(withLabels);
}

// The leading :: picks the free function. Without it the member would call itself without end.
int CSchematicWnd::GetTypeForShortcutKey(WPARAM key) const { return ::GetTypeForShortcutKey(int(key)); }

// A positive kind is a component type. -51 and -7 give a Ruby component whose first connector has
// type 51 or 7. Below -2000, outside the top module, comes a module output: -2005 gives connector
// type 5. Any other kind, -2000 itself included, becomes a readout. Null means nothing was made.
CInst* CSchematicWnd::CreateComponentForKind(POINT point, int kind)
{
    CInstCustom* shown = m_modifier.GetShownModule();
    CSynth* engine = GetEngine();
    if (!shown || !engine)
        return nullptr;
    const float z = m_modifier.GetCurrentZoom();
    if (kind > 0) {
        // At zoom 4 the shift is 8 pixels: y 30 becomes 22, while y 5 stops at 0 and does not go
        // negative. Edit types are not shifted, but a negative y still becomes 0.
        const LONG d = IsEditType(kind) ? 0 : LONG(2 * z);
        const LONG y = point.y < d ? 0 : point.y - d;
        return m_modifier.CreatePrimitiveAt(Gdiplus::PointF(float(point.x), float(y)), kind).Get();
    }
    int type = 0, connectorType = 0;
    if (kind == -51 || kind == -7) {
        type = kRubyType;
        connectorType = -kind;
    } else if (kind < kModuleOutputKinds && shown != engine->GetTopModule()) {
        type = kModuleOutputType;
        connectorType = -kind + kModuleOutputKinds;
    } else {
        return CreateReadoutForKind(point, kind, z).Get();
    }
    const CInstHandle made = m_modifier.CreatePrimitiveAt(Gdiplus::PointF(float(point.x), float(point.y)), type);
    // Creation can fail, and only a real component has a first connector to set.
    if (!made.IsEmpty())
        made.SetConnectorType(0, connectorType);
    return made.Get();
}

// Records components that already exist as one drop action, so they are undone together, then
// makes them the whole selection. An empty list returns early and leaves the old selection in
// place.
void CSchematicWnd::InsertHandles(const std::vector<CInstHandle>& handles)
{
    if (handles.empty())
        return;
    std::vector<CInstHandle> dropped = handles;
    PerformAction(std::make_unique<CActionDropItems>(&m_modifier, 0, 0, dropped));
    m_modifier.ClearSelection(true);
    for (const CInstHandle& h : handles)
        m_modifier.SetSelected(h, true);
    ReportPlacedTypes(handles);
    Redraw();
    m_modifier.RefreshPathBar(false);
    RepaintToolboxPane();
}

// Turns the waiting links into real ones. In provisional mode they are held apart from the undo
// stack; otherwise each goes through PerformAction. Once any link has been made, provisional mode
// is on for the next round, until something such as StartLinkSelected turns it off.
void CSchematicWnd::CreatePendingLinks()
{
    std::vector<CLinkCandidate> pending;
    // The member is emptied before any link is made, so a call arriving meanwhile finds nothing to
    // create twice.
    pending.swap(m_pendingLinks);
    bool made = false;
    for (size_t i = 0; i < pending.size(); ++i) {
        const CLinkCandidate& c = pending[i];
        // The candidate numbers connectors with the inputs first, while the action wants an output
        // number. With three inputs, connector 4 is output 1.
        const int output = c.GetFromConnector() - c.GetFrom().GetInputCount();
        auto link = std::make_unique<CActionCreateNewLink>(&m_modifier, c.GetFrom(), output, c.GetTo(),
                                                           c.GetToConnector(), i > 0, true);
        if (m_provisionalMode) {
            // Done directly, without PerformAction, so it is on no undo stack. m_provisionalLinks
            // owns the action from here.
            link->Do();
            m_provisionalLinks.push_back(std::move(link));
        } else {
            PerformAction(std::move(link));
        }
        made = true;
    }
    // The offers go from the screen.
    HideAutoLinks();
    m_drag.candidates.clear();
    m_drag.candidateCount = 0;
    if (made) {
        m_provisionalMode = true;
        RepaintSelection();
        RepaintAutoLinks();
    }
}

void CSchematicWnd::OpenTriggerLimitDialog()
{
    CTriggerLimitDlg dialog;
    // Set before DoModal, which returns only when the dialog has closed.
    dialog.m_pSynth = GetEngine();
    dialog.DoModal();
}
