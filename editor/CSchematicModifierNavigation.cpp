// Which module the window shows: entering and leaving modules along the module path, the
// function-key bookmarks, and the Tab walks through wireless partners, synchronised module
// copies and in-place editors.
#include "editor/CSchematicModifier.h"

#include "editor/CEditorStatusBar.h"
#include "editor/CModulePathBar.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Gives null both for a handle that holds no module and for a failed cast, so callers need a
// single null test.
CInstCustom* AsModule(const CInstHandle& h)
{
    return h.IsModule() ? dynamic_cast<CInstCustom*>(h.Get()) : nullptr;
}

bool IsBookmarkKey(int key)
{
    return key >= CSchematicModifier::kFirstBookmarkKey && key <= CSchematicModifier::kLastBookmarkKey;
}

// The module itself or one of the modules around it is `outer`.
bool IsInsideOrSame(const CInst* component, const CInst* outer)
{
    // The walk starts at the component itself, so a component counts as inside itself. A null
    // component gives false, and so does a null `outer`, because the loop ends before null is
    // compared.
    for (const CInst* at = component; at; at = at->GetParent())
        if (at == outer)
            return true;
    return false;
}

} // namespace

// The engine's current module changes; whoever asked redraws once it has done the rest
// (the window after a key, ShowModule and the path jumps themselves).
void CSchematicModifier::Show(CInstCustom* module)
{
    if (m_engine && module)
        m_engine->SetViewedModule(module);
}

// Gives the position counted from the outermost entry, or -1 when the module is not on the path.
// EnclosingModule and ShowModule both decide by the sign.
int CSchematicModifier::FindPathEntry(const CInst* module) const
{
    for (size_t i = 0; i < m_path.size(); ++i)
        if (m_path[i] == module)
            return int(i);
    return -1;
}

std::vector<CInstHandle> CSchematicModifier::GetPath() const
{
    std::vector<CInstHandle> path;
    for (CInstCustom* module : m_path)
        path.emplace_back(module);
    return path;
}

// Null means the climb ends here. The answer depends on what m_path holds at the moment of the
// call, not only on the module tree, so changing the path can change the result for the same
// module.
CInstCustom* CSchematicModifier::EnclosingModule(const CInstCustom* module) const
{
    CInstCustom* parent = module ? module->GetParent() : nullptr;
    // The schematic's root stands in the engine's top module: a path that starts below the
    // top module (the editor shows the root) never climbs into it; one that starts at the
    // top module (it is shown) goes back there.
    const bool aboveThePath = parent && m_engine && parent == m_engine->GetTopModule() && FindPathEntry(parent) < 0;
    return aboveThePath ? nullptr : parent;
}

// Climbs from the shown module outwards and inserts each parent in front, so the outermost module
// comes first and the shown one last. With C shown inside B inside A, and A directly in the top
// module, the path becomes A, B, C and the index 2.
void CSchematicModifier::RebuildPath()
{
    // Must come before the climb: EnclosingModule looks the top module up in m_path, and an old
    // entry for it would let the new path climb into it.
    m_path.clear();
    for (CInstCustom* at = GetShownModule(); at; at = EnclosingModule(at))
        m_path.insert(m_path.begin(), at); // the top module is on the path only when shown
    m_pathIndex = m_path.empty() ? 0 : int(m_path.size()) - 1;
    RefreshPathBar(false);
}

// Goes one level down and keeps the deeper entries when the module is already the next one on the
// path. With path A, B, C and index 0, entering B keeps C and selects it, while entering X cuts
// the path to A, X. A handle without a module changes nothing and returns false.
bool CSchematicModifier::EnterModule(const CInstHandle& handle)
{
    CInstCustom* module = AsModule(handle);
    if (!module)
        return false;
    Show(module);
    EmptySelection();
    ResetControlArea();
    if (m_engine)
        SetOrigin(GetCurrentOrigin());
    int i = 0;
    if (m_path.empty()) {
        m_path.push_back(module);
    } else {
        // Past the end, the module is appended. A different module at this level makes the entries
        // from here on invalid, since they belong to another branch, so they are dropped first.
        i = m_pathIndex + 1;
        if (i >= int(m_path.size())) {
            i = int(m_path.size());
            m_path.push_back(module);
        } else if (m_path[size_t(i)] != module) {
            m_path.resize(size_t(i));
            m_path.push_back(module);
        }
    }
    m_pathIndex = i;
    // Selects the child that the path leads to next, so the way down stays visible.
    if (i < int(m_path.size()) - 1)
        Select(CInstHandle(m_path[size_t(i) + 1]));
    return true;
}

// Moves the index up but leaves the path whole, so GoDeeper can return to the module just left.
// Returns false, with nothing changed, when EnclosingModule finds no parent to show.
bool CSchematicModifier::LeaveModule()
{
    // Read before Show, which changes the engine's current module; the module being left is needed
    // afterwards to select it in its parent.
    CInstCustom* shown = GetShownModule();
    CInstCustom* parent = EnclosingModule(shown);
    if (!parent)
        return false;
    Show(parent);
    EmptySelection();
    ResetControlArea();
    Select(CInstHandle(shown));
    if (m_pathIndex > 0)
        --m_pathIndex;
    return true;
}

// Jumps to any module. One already on the path just moves the index, so deeper entries survive;
// any other module makes the path be built anew. Asking for the module already shown returns early
// and leaves the selection as it is.
void CSchematicModifier::ShowModule(const CInstHandle& handle)
{
    CInstCustom* module = AsModule(handle);
    if (!module || !m_engine || module == GetShownModule())
        return;
    // Must precede RebuildPath, which starts its climb from the shown module.
    Show(module);
    const int entry = FindPathEntry(module);
    if (m_path.empty() || entry < 0)
        RebuildPath();
    else
        m_pathIndex = entry;
    EmptySelection();
    if (m_view)
        m_view->Redraw();
}

// Shows the path entry at the index and selects the entry after it, the child that leads further
// down. An index outside the path returns false before anything changes.
bool CSchematicModifier::GoToPathLevel(int index)
{
    if (m_path.empty() || index < 0 || index >= int(m_path.size()))
        return false;
    Show(m_path[size_t(index)]);
    ClearSelection(true);
    if (index + 1 < int(m_path.size()))
        Select(CInstHandle(m_path[size_t(index) + 1]));
    // During a trace the traced component takes the place of the path's next entry in the
    // selection.
    if (IsTracing()) {
        ClearSelection(true);
        const CEngineRegistry& r = *m_engine->GetRegistry();
        const CInst* shown = GetShownModule();
        const auto parentOf = [](const CInst* c) -> CInst* { return c ? c->GetParent() : nullptr; };
        const auto outputParentInShown = [&](CInst* c) -> CInst* {
            CInst* p = CInstHandle(c).IsWirelessOut419() ? parentOf(c) : nullptr;
            return p && parentOf(p) == shown ? p : nullptr;
        };
        // The first candidate lying in the shown module wins: the source, then the current
        // partner, then the module around a wireless output, tried for the current partner before
        // the source. If none fits, nothing is picked.
        CInst* pick = parentOf(r.traceSource) == shown    ? r.traceSource
                      : parentOf(r.traceCurrent) == shown ? r.traceCurrent
                      : outputParentInShown(r.traceCurrent) ? outputParentInShown(r.traceCurrent)
                                                            : outputParentInShown(r.traceSource);
        if (pick)
            Select(CInstHandle(pick));
    }
    if (m_view)
        m_view->OnPathJump();
    m_pathIndex = index;
    return true;
}

// At the deepest entry the index would equal the path's size, which GoToPathLevel rejects with
// false.
bool CSchematicModifier::GoDeeper() { return GoToPathLevel(m_pathIndex + 1); }

// Drops the module together with all entries deeper than it. A module that is not on the path
// leaves the path alone, but the bar is still refreshed.
void CSchematicModifier::TrimPathAt(const CInstHandle& module)
{
    const int entry = FindPathEntry(module.Get());
    if (entry >= 0)
        m_path.resize(size_t(entry));
    RefreshPathBar(false);
}

void CSchematicModifier::RefreshPathBar(bool currentOnly)
{
    if (!m_pathBar)
        return;
    m_pathBar->Invalidate(currentOnly);
    m_pathBar->EnsureVisible(m_pathIndex, false);
}

// A drag reuses the bar's last image instead of rendering it at every step.
void CSchematicModifier::FreezePathBar()
{
    if (m_pathBar)
        m_pathBar->SetRenderDuringScroll(false);
}

void CSchematicModifier::ThawPathBar()
{
    if (m_pathBar)
        m_pathBar->SetRenderDuringScroll(true);
}

// The member is changed before either bar is told. If Attach calls back into this method, the
// equality test at the top ends the exchange; the GetModifier tests likewise skip a side that
// already points the right way.
void CSchematicModifier::AttachPathBar(CModulePathBar* bar)
{
    if (bar == m_pathBar)
        return;
    CModulePathBar* old = m_pathBar;
    m_pathBar = bar;
    if (old && old->GetModifier() == this)
        old->Attach(nullptr);
    if (bar && bar->GetModifier() != this)
        bar->Attach(this);
    if (bar) {
        bar->Layout();
        bar->EnsureVisible(m_pathIndex, false);
    }
}

// Follows the same order as AttachPathBar, then gives the new bar the current zoom, so it need not
// wait for the next zoom change.
void CSchematicModifier::AttachStatusBar(CEditorStatusBar* bar)
{
    if (bar == m_statusBar)
        return;
    CEditorStatusBar* old = m_statusBar;
    m_statusBar = bar;
    if (old && old->GetModifier() == this)
        old->Attach(nullptr);
    if (bar && bar->GetModifier() != this)
        bar->Attach(this);
    if (bar)
        bar->ShowZoom(GetCurrentZoom());
}

// `source` serves only as an address to recognise the view that made the change, which is then not
// redrawn here. The path bar is refreshed whoever the source was.
void CSchematicModifier::RedrawViewsExcept(const void* source)
{
    if (m_view && source != static_cast<const void*>(m_view))
        m_view->Redraw();
    RefreshPathBar(false);
}

// ---- Bookmarks -------------------------------------------------------------------------

void CSchematicModifier::SetBookmark(int key)
{
    const CInstHandle shown = GetCurrentModuleHandle();
    if (!IsBookmarkKey(key) || shown.IsEmpty())
        return;
    // Clears both the key and any other key holding this module, so a module has at most one key.
    // If F2 holds the shown module and F5 is set, F2 becomes free. GetBookmarkLabel can therefore
    // stop at its first match.
    m_bookmarks.erase(key);
    std::erase_if(m_bookmarks, [&](const auto& entry) { return entry.second == shown; });
    m_bookmarks[key] = shown;
    RefreshPathBar(false);
}

// Pressing the same key twice toggles. From A, a key for B shows B and remembers A; the next press
// finds B already shown, goes back to A and remembers B. Returns false only for a key without a
// bookmark.
bool CSchematicModifier::GoToBookmark(int key)
{
    const auto found = m_bookmarks.find(key);
    if (found == m_bookmarks.end())
        return false;
    const CInstHandle shown = GetCurrentModuleHandle();
    CInstHandle target = found->second;
    if (target == shown && !m_returnModule.IsEmpty())
        target = m_returnModule;
    // Stored after the target is chosen; storing it earlier would overwrite the module the toggle
    // is about to return to.
    m_returnModule = shown;
    ShowModule(target);
    return true;
}

void CSchematicModifier::RemoveBookmarksInside(const CInstHandle& module)
{
    if (module.IsEmpty())
        return;
    std::erase_if(m_bookmarks, [&](const auto& entry) { return IsInsideOrSame(entry.second.Get(), module.Get()); });
    if (IsInsideOrSame(m_returnModule.Get(), module.Get()))
        m_returnModule = CInstHandle();
}

// Removes references to the component and to everything inside it. The test follows parent
// pointers from each stored entry, so this has to run while those components and their parents
// still exist.
void CSchematicModifier::ForgetComponent(const CInst* gone)
{
    if (!gone)
        return;
    const auto within = [gone](const CInst* entry) { return IsInsideOrSame(entry, gone); };
    std::erase_if(m_selection, [&](const CInstHandle& h) { return within(h.Get()); });
    // The path runs from outside in, so everything after the first affected entry lies inside it
    // too and the whole tail goes. With A, B, C at index 2, losing B leaves A and index 0; an
    // empty path also gets index 0.
    const auto cut = std::find_if(m_path.begin(), m_path.end(), within);
    if (cut != m_path.end()) {
        m_path.erase(cut, m_path.end());
        m_pathIndex = std::clamp(m_pathIndex, 0, std::max(int(m_path.size()) - 1, 0));
    }
    std::erase_if(m_bookmarks, [&](const auto& entry) { return within(entry.second.Get()); });
    if (within(m_returnModule.Get()))
        m_returnModule = CInstHandle();
    if (CEngineRegistry* r = m_engine ? m_engine->GetRegistry() : nullptr) {
        // Losing either end stops the whole trace, because Trace needs both the source and the
        // current partner to step on.
        if (within(r->traceSource) || within(r->traceCurrent))
            ClearTrace();
        // With the item cleared, CycleSyncCopies starts counting from the beginning at its next
        // call.
        if (within(r->syncCycleItem))
            r->syncCycleItem = nullptr;
        std::erase_if(r->distinctKinds, within);
    }
}

CString CSchematicModifier::GetBookmarkLabel(const CInstHandle& module) const
{
    for (const auto& [key, bookmarked] : m_bookmarks) {
        if (!module.IsEmpty() && bookmarked == module) {
            char label[16];
            // Numbers count from the first bookmark key, so that key gives F1 and the one after it
            // F2.
            std::snprintf(label, sizeof label, "F%d", key - (kFirstBookmarkKey - 1));
            return CString(label);
        }
    }
    return CString();
}

CString CSchematicModifier::GetPathEntryLabel(int index) const
{
    if (index < 0 || index >= int(m_path.size()))
        return CString();
    return GetBookmarkLabel(CInstHandle(m_path[size_t(index)]));
}

// ---- Tab ---------------------------------------------------------------------------------

bool CSchematicModifier::IsTracing() const
{
    const CEngineRegistry* r = m_engine ? m_engine->GetRegistry() : nullptr;
    return r && r->traceSource && r->traceCurrent;
}

// Also drops the item of the synchronised copies' cycle, so both Tab walks start afresh.
void CSchematicModifier::ClearTrace()
{
    if (CEngineRegistry* r = m_engine ? m_engine->GetRegistry() : nullptr) {
        r->traceSource = nullptr;
        r->traceCurrent = nullptr;
        r->syncCycleItem = nullptr;
    }
}

// The partner search counts from 1 while this result counts from 0: place 3 gives 2, and no match
// gives -1. The outputs are left untouched when there is no trace, but are written even when no
// match is found.
int CSchematicModifier::GetTracePosition(int* count, bool* isInput) const
{
    if (!IsTracing())
        return -1;
    const CEngineRegistry& r = *m_engine->GetRegistry();
    int partners = 0;
    bool input = false;
    const int place = CInstHandle(r.traceSource).FindWirelessPartner(CInstHandle(r.traceCurrent), partners, input);
    if (count)
        *count = partners;
    if (isInput)
        *isInput = input;
    return place > 0 ? place - 1 : -1;
}

void CSchematicModifier::TraceNext(const CInstHandle& from) { Trace(from, true); }

void CSchematicModifier::TracePrev(const CInstHandle& from) { Trace(from, false); }

// The source stays fixed while the current partner moves, so repeated calls walk the partners of
// one component. A wireless `from` restarts the trace there; any other handle continues the
// running one.
void CSchematicModifier::Trace(const CInstHandle& from, bool forward)
{
    CEngineRegistry* r = m_engine ? m_engine->GetRegistry() : nullptr;
    if (!r)
        return;
    if (from.IsWireless())
        r->traceSource = r->traceCurrent = from.Get();
    if (!r->traceSource || !r->traceCurrent)
        return;
    const CInstHandle source(r->traceSource);
    const auto step = [&](const CInstHandle& current) {
        return forward ? source.GetNextWirelessPartner(current) : source.GetPrevWirelessPartner(current);
    };
    CInstHandle partner = step(CInstHandle(r->traceCurrent));
    // The current one has left the partners since the last step: start again from the source.
    if (partner.IsEmpty())
        partner = step(source);
    CInst* next = partner.Get();
    if (!next)
        return;
    r->traceCurrent = next;
    ClearSelection(true);
    CInstCustom* parent = next->GetParent();
    // A wireless output of this kind is presented through its module, seen from the level above.
    // When no such level exists, the component itself is selected in its own module.
    if (CInstHandle(next).IsWirelessOut419() && parent && parent->GetParent()) {
        ShowModule(CInstHandle(parent->GetParent()));
        Select(CInstHandle(parent));
    } else if (parent) {
        ShowModule(CInstHandle(parent));
        Select(CInstHandle(next));
    }
}

// Copies are cycled only when no starting component is given. A true result from CycleSyncCopies
// counts as handled even if the selection did not move, so the editors are then left alone.
void CSchematicModifier::SelectNextComponent(const CInstHandle& from)
{
    if (!m_engine)
        return;
    if (!(from.IsEmpty() && CycleSyncCopies(true)))
        StepInPlaceEditors(from, true);
}

void CSchematicModifier::SelectPrevComponent(const CInstHandle& from)
{
    if (!m_engine)
        return;
    if (!(from.IsEmpty() && CycleSyncCopies(false)))
        StepInPlaceEditors(from, false);
}

// False means that the selection is not a single module with a positive, taken number, and the
// caller goes on to the editors. The engine is used without a test here, so callers check it
// first.
bool CSchematicModifier::CycleSyncCopies(bool forward)
{
    CInstCustom* selected = m_selection.size() == 1 ? AsModule(m_selection[0]) : nullptr;
    CInstCustom* top = m_engine->GetTopModule();
    CEngineRegistry* r = m_engine->GetRegistry();
    if (!selected || !top || !r || selected->GetModuleNumber() <= 0 || !selected->IsModuleNumberTaken())
        return false;
    std::vector<CInstHandle> copies;
    CInstHandle(top).CollectSameNumberModules(CInstHandle(selected), copies, true);
    const auto at = std::find(copies.begin(), copies.end(), CInstHandle(selected));
    if (at == copies.end())
        return true; // a numbered copy outside the tree: nothing to cycle through
    const int n = int(copies.size()), p = int(at - copies.begin());
    // The index counts steps from the copy where the cycle began, while p is found anew from the
    // moving selection. With three copies, starting at the first, forward gives index 1, 2, then 0
    // on the starting copy. Adding n - 1 steps back without a negative remainder.
    if (forward)
        r->syncCycleIndex = r->syncCycleItem ? (r->syncCycleIndex + 1) % n : 1;
    else
        r->syncCycleIndex = r->syncCycleItem ? (r->syncCycleIndex + n - 1) % n : n - 1;
    const CInstHandle item = copies[size_t((p + (forward ? 1 : n - 1)) % n)];
    r->syncCycleItem = item.Get();
    r->syncCycleCount = n;
    ShowModule(item.GetParent());
    // ShowModule empties the selection only when it really changes modules, so a copy in the same
    // module still needs this clearing.
    ClearSelection(true);
    Select(item);
    RefreshPathBar(false);
    return true;
}

void CSchematicModifier::StepInPlaceEditors(const CInstHandle& from, bool forward)
{
    const CInstCustom* module = GetShownModule();
    if (!module)
        return;
    CInstHandle target;
    // Without a starting component, the first selected one that has an in-place editor is opened
    // before the module's contents are searched.
    if (from.IsEmpty()) {
        const auto editor = std::find_if(m_selection.begin(), m_selection.end(),
                                         [](const CInstHandle& h) { return h.HasInPlaceEdit(); });
        if (editor != m_selection.end())
            target = *editor;
    }
    if (target.IsEmpty()) {
        const ModuleContents& contents = module->GetContents();
        CInst* next = forward ? contents.NextComponent(from.Get(), true) : contents.PrevComponent(from.Get(), true);
        // Getting the starting component back means there is no other one to move to.
        if (!next || next == from.Get()) {
            RefreshPathBar(false);
            return;
        }
        target = CInstHandle(next);
    }
    // An already selected target keeps the selection as it stands, including other components
    // selected with it.
    if (!IsSelected(target)) {
        ClearSelection(true);
        Select(target);
    }
    if (from.IsEmpty())
        RefreshPathBar(false);
    target.BeginInPlaceEdit();
}

// Gives an empty handle instead of the component itself when it has no other neighbour, and also
// for a null component or when no module is shown.
CInstHandle CSchematicModifier::GetNextComponent(CInst* component) const
{
    const CInstCustom* module = GetShownModule();
    CInst* next = module && component ? module->GetContents().NextComponent(component, false) : nullptr;
    return CInstHandle(next == component ? nullptr : next);
}

CInstHandle CSchematicModifier::GetPrevComponent(CInst* component) const
{
    const CInstCustom* module = GetShownModule();
    CInst* prev = module && component ? module->GetContents().PrevComponent(component, false) : nullptr;
    return CInstHandle(prev == component ? nullptr : prev);
}
