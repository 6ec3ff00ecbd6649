#pragma once
// The ordered components and links of one module. A component's index is its position
// in the component list: the stored order, the drawing order (later components are
// drawn over earlier ones) and the numbering that link records use.
//
// Components removed from the list (held by the editor's undo) are remembered until
// they come back or are deleted; when the module goes first, they forget it, so that
// deleting them later touches nothing freed.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CArchive.h"

#include <vector>

struct ModuleStatistics;

// The module a property control in property mode builds its properties from (its prefab
// holder's first field); null for any other component.
CInstCustom* PropertyPrefabModule(CInst* component);

class ModuleContents {
public:
    explicit ModuleContents(CInstCustom* owner) : m_owner(owner) {}
    ModuleContents(const ModuleContents&) = delete;
    ModuleContents& operator=(const ModuleContents&) = delete;
    // Deletes every component in list order (which destroys the links still attached to
    // them), then every link left.
    ~ModuleContents();

    // Appends, giving the component the next index. Ownership passes to the contents.
    void AddComponent(CInst* component);
    // Back at its stored index (or appended); OnReinsert; renumbers all.
    void InsertComponent(CInst* component);
    // Out of the list without deleting it; OnRemove; the engine forgets its pending
    // work; renumbers all. The caller keeps the component.
    void RemoveComponent(CInst* component);
    // The components in order as RemoveComponent one after another would leave them (each
    // keeps the index it had when its turn came; OnRemove and the engine's forgetting in
    // the same order), with one renumbering.
    void RemoveComponents(const std::vector<CInst*>& components);
    // The components in order as InsertComponent one after another would place them, with
    // one renumbering; one already in the list stays where it is.
    void InsertComponents(const std::vector<CInst*>& components);
    bool ContainsComponent(const CInst* component) const;
    // A removed component is being deleted by whoever kept it.
    void ForgetRemovedComponent(const CInst* component);

    // Appends, giving the link the next place; ownership passes to the contents.
    void AddLink(CLink* link);
    // A removed link back at its place (ModuleContents keeps the list in place order);
    // one that never had a place is appended.
    void RestoreLink(CLink* link);
    // Erases the first equal entry without deleting the link.
    void RemoveLink(CLink* link);

    // The stored contents: the component count (one byte, or 255 and a 16-bit count from
    // version 107), the component records (type id and body; -1 for a placeholder), the
    // link count (one byte before version 78) and the link records. Components the
    // factory does not create fail the load with "Schematic Load: Type (%d) not found";
    // the components read so far stay, and no empty entry is left. With an engine,
    // host-specific components are swapped for the ones of the run mode.
    void Load(CArchive& ar, int16_t fileVersion);
    // While the engine's export save is on, modules excluded from export are stored as
    // placeholders, without the links that touch them.
    void Save(CArchive& ar);

    // Every component of the type id, depth first; a module of that type is not searched.
    void CollectComponentsOfType(std::vector<CInst*>& list, int typeId) const;
    // The first MIDI input selector, depth first, is asked to open entry 0 (the computer
    // keyboard); false when there is none.
    bool SelectFirstMidiInput() const;
    // Adds these contents to the counts, depth first: modules, primitives and links as
    // the flags ask, those inside a property control's prefab module to the prefab
    // counts.
    void GatherStatistics(ModuleStatistics& statistics, bool modules, bool primitives,
                          bool links) const;

    // Draws the links and components (engine/modules/ModuleContentsDraw.cpp), components in list
    // order so that later ones cover earlier ones. In run modes 1 to 3 and with the device
    // switch only modules are drawn. Otherwise: the components of the only-list when it is
    // not empty, else all but those of the except-list, with the links before them (after
    // them with linksOnTop; none with noLinks); with linksOfListedOnly only links touching
    // a listed component, or none touching an excepted one. clip is the window area to
    // paint (pixels) or null; with framesAsConnectors a module with a framed panel draws
    // only its connectors.
    void Draw(Gdiplus::Graphics* graphics, float zoom, const std::vector<CInst*>& only,
              const std::vector<CInst*>& except, bool linksOfListedOnly, const Gdiplus::RectF* clip,
              bool framesAsConnectors, bool linksOnTop, bool noLinks) const;

    // ---- Walks for the editor (engine/modules/ModuleContentsWalks.cpp) ------------------
    // Rectangles are the components' bounds at zoom 1 (grid units). None of these changes
    // the contents.
    // Column-wise order for Tab: columns of horizontally overlapping components (by more
    // than 37.5 % of the two widths) from left to right, top to bottom inside a column.
    // With editControlsOnly only components that accept the focus.
    std::vector<CInst*> GetNavigationOrder(bool editControlsOnly) const;
    // The component after (before) current in that order, wrapping; the first one for
    // none; none for a component outside the order.
    CInst* NextComponent(CInst* current, bool editControlsOnly) const;
    CInst* PrevComponent(CInst* current, bool editControlsOnly) const;
    // The components left (right) of the component that overlap it vertically, less than
    // gap grid units away, inserted nearest first into found (which may hold some
    // already); whether found holds any. No component: false, nothing added.
    bool CollectLeftNeighbours(CInst* component, std::vector<CInst*>& found, int gap) const;
    bool CollectRightNeighbours(CInst* component, std::vector<CInst*>& found, int gap) const;
    // The largest right and bottom edges; (0, 0) without components.
    Gdiplus::PointF GetExtent() const;

    const std::vector<CInst*>& GetComponents() const { return m_components; }
    const std::vector<CLink*>& GetLinks() const { return m_links; }

private:
    // Into the list at its stored index (appended past the end); OnReinsert.
    void PlaceAtStoredIndex(CInst* component);
    void Renumber();
    void DropEmptyEntries();
    void ReadComponents(CArchive& ar, int16_t fileVersion, int count, CInst** voiceSource);
    void ReadLinks(CArchive& ar, int16_t fileVersion);
    // The component of the run mode for a host-specific stored one, in its place; the
    // stored one is deleted.
    CInst* SwapHostSpecific(size_t position, CInst** voiceSource);
    void AddVoiceSourceSelector(CInst* voiceSource);

    CInstCustom* m_owner;
    std::vector<CLink*> m_links;
    uint32_t m_lastLinkPlace = 0;
    std::vector<CInst*> m_components;
    std::vector<CInst*> m_removed;
};
