#pragma once
// The undoable editing actions the schematic window performs. Each records what it needs
// to apply an edit (Do), to take it back (Undo) and to apply it again (Redo); the window
// asks it where it acts, whether synchronised copies get it and what it changes, then
// pushes it onto its undo stack, which owns it from then on.
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/Gdiplus.h"

#include <memory>
#include <vector>

class CLink;
class CSchematicModifier;

class CAction {
public:
    // modifier: the window's selection modifier, or null (every step that needs it is
    // skipped then); the location is the module it shows.
    CAction(CSchematicModifier* modifier, bool flag);
    virtual ~CAction() = default;
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    virtual const char* GetName() const = 0;
    virtual void Do() = 0;
    virtual void Undo() = 0;
    virtual void Redo() { Do(); }
    virtual void SetFlag(bool flag) { m_bFlag = flag; }
    virtual bool GetFlag() const { return m_bFlag; }
    // The same edit made in module `to` that this one makes in module `from`; null where
    // the kind is not replayed into synchronised copies.
    virtual std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const;
    virtual bool UsesSelectionLocation() const { return false; }
    virtual bool KeepsEditMode() const { return false; }
    virtual bool ReplicatesToSyncedModules() const { return true; }
    // The edit may change what the audio code compiles from.
    virtual bool AffectsStreams() const { return false; }
    // Exactly one of the three is true: which step has just run.
    virtual void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo);
    virtual bool IsGuiAction() const { return false; }
    virtual bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo);

    // Whether the edit stands in the schematic since the stack ran it; what the action
    // owns when it is deleted follows from it.
    bool IsApplied() const { return m_bApplied; }
    void SetApplied(bool applied) { m_bApplied = applied; }
    CSchematicModifier* GetModifier() const { return m_pModifier; }
    const CInstHandle& GetLocation() const { return m_location; }

protected:
    // Each handle mapped from the one module to the other, in the same order.
    static std::vector<CInstHandle> MapHandles(const std::vector<CInstHandle>& handles, const CInstHandle& from,
                                               const CInstHandle& to);

    CSchematicModifier* m_pModifier;
    bool m_bApplied = false;
    bool m_bFlag;
    CInstHandle m_location;
};
