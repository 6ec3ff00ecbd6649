/*
 * Keeps a module's components and links in two ordered lists, and reads them from and writes them
 * to an archive. A component's index is its position in the list, so operations that change
 * positions end in a renumbering. Removed components move to a separate list and keep an index, by
 * which the insert methods put them back. Loading reads components first and links second, with
 * null entries holding the positions of stored placeholders until the links are resolved. Saving
 * writes the same layout. Searches and statistics descend into nested modules through the same
 * methods.
 */
#include "engine/modules/ModuleContents.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/ExportProgress.h"
#include "engine/modules/ModuleStatistics.h"
#include "engine/protocol/ITypeRecord.h"
#include "base/RunMode.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace {

// Save writes this id alone, with no body after it, and ReadComponents turns it into a null entry,
// so the components behind it keep their stored positions.
constexpr SHORT kPlaceholderTypeId = -1;
constexpr int kMidiInputSelectorTypeId = 144;
// Counts are stored as signed 16-bit values.
constexpr size_t kMaxStoredCount = 32767;

// A host-specific component and what the run mode loads in its place.
struct HostSwap {
    int stored;
    int replacement;
    bool forHostModes;   // the swap of run modes 4 and 5; else of every other run mode
    bool voiceSource;    // the replacement gets a MIDI input selector
    bool toggleOption;   // the replacement's option 0 is toggled
};

// Within one mode group a stored id occurs once, so the first match is the only one. No
// replacement is itself a stored id of the same group: 500 becomes 158 in one group and 158
// becomes 500 in the other, so one lookup per component settles it.
constexpr HostSwap kHostSwaps[] = {
    {487, 169, false, false, true},  // plug-in output -> DirectSound output
    {486, 365, false, true, false},  // plug-in voices -> MIDI to voices
    {1019, 492, false, true, false}, // plug-in multi voices -> MIDI to multi voice
    {500, 158, false, false, false}, // host audio input -> ASIO input
    {158, 500, true, false, false},  // ASIO input -> host audio input
    {160, 487, true, false, false},  // ASIO output -> plug-in output
    {169, 487, true, false, false},  // DirectSound output -> plug-in output
};

const HostSwap* FindHostSwap(int typeId)
{
    const bool hostModes = IsFLStudioRunMode();
    for (const HostSwap& swap : kHostSwaps) {
        if (swap.stored == typeId && swap.forHostModes == hostModes)
            return &swap;
    }
    return nullptr;
}

[[noreturn]] void ThrowTypeNotFound(int typeId)
{
    CString text;
    text.Format("Schematic Load: Type (%d) not found", typeId);
    throw std::runtime_error(text.GetString());
}

bool IsExcludedModule(CInst* component)
{
    auto* module = component->IsModule() ? static_cast<CInstCustom*>(component) : nullptr;
    return module && module->IsExcludedFromExport();
}

// Stored as a placeholder: a module an export leaves out, and a component without a
// catalogue entry (the engine's own host end points), which no load could create from
// its record and which the engine makes again for itself. A module writes its own type
// id, with or without an entry.
bool IsStoredAsPlaceholder(CInst* component, bool exportSave)
{
    if (component->IsModule())
        return exportSave && IsExcludedModule(component);
    return !component->GetTypeRecord();
}

// A missing connector, or one without an owner, counts as not touching a placeholder.
bool OwnerIsPlaceholder(const CConnectorBase* connector, bool exportSave)
{
    return connector && connector->GetOwner() &&
           IsStoredAsPlaceholder(connector->GetOwner(), exportSave);
}

bool TouchesPlaceholder(const CLink* link, bool exportSave)
{
    return OwnerIsPlaceholder(link->GetStart(), exportSave) ||
           OwnerIsPlaceholder(link->GetEnd(), exportSave);
}

// Counts marked positions below a position, for the index each component of a batch
// had when its turn came.
class MarkedBelow {
public:
    explicit MarkedBelow(size_t size) : m_tree(size + 1, 0) {}
    void Mark(size_t position)
    {
        // The step is the lowest set bit of i. With 8 positions, marking position 2 raises slots
        // 3, 4 and 8.
        for (size_t i = position + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    size_t CountBelow(size_t position) const
    {
        size_t count = 0;
        // Clearing the lowest set bit walks down the slots that together cover positions 0 to
        // position - 1. After position 2 is marked, CountBelow(3) adds slots 3 and 2 and gives 1,
        // while CountBelow(2) reads slot 2 alone and gives 0.
        for (size_t i = position; i > 0; i -= i & (~i + 1))
            count += m_tree[i];
        return count;
    }

private:
    std::vector<size_t> m_tree;
};

} // namespace

ModuleContents::~ModuleContents()
{
    // Removed components are not deleted here. They only drop their reference to the parent
    // module, which is about to go.
    std::vector<CInst*> removed;
    removed.swap(m_removed);
    for (CInst* component : removed)
        component->ForgetParentModule();
    // Components first: their connectors destroy the links still attached, taking each
    // out of this list, so no link is freed while a connector still points at it. A
    // component whose other half lives on another thread detaches itself and goes later.
    std::vector<CInst*> components;
    // The list is emptied before the loop, so a call back into this object during the cleanup
    // finds no components and cannot disturb the iteration. m_links must stay in place until the
    // loop is over, because links leave it meanwhile.
    components.swap(m_components);
    for (CInst* component : components)
        component->ClearConnectorsAndCleanup();
    std::vector<CLink*> links;
    links.swap(m_links);
    for (CLink* link : links)
        delete link;
}

void ModuleContents::AddComponent(CInst* component)
{
    component->SetIndex(int16_t(m_components.size()));
    m_components.push_back(component);
}

// Puts a component back at the index it carries; a negative index, or one at or past the end,
// means the end. The components behind it have stale indices afterwards, so the caller must
// renumber, but only after its last insertion.
void ModuleContents::PlaceAtStoredIndex(CInst* component)
{
    const int index = component->GetIndex();
    if (index >= 0 && size_t(index) < m_components.size())
        m_components.insert(m_components.begin() + index, component);
    else
        m_components.push_back(component);
    component->OnReinsert();
}

// The component must not be in the list already, since this does not look for it.
void ModuleContents::InsertComponent(CInst* component)
{
    ForgetRemovedComponent(component);
    PlaceAtStoredIndex(component);
    Renumber();
}

// The component is not deleted but kept in m_removed, once at most. Renumber reaches only listed
// components, so it leaves the removed one's index alone for a later InsertComponent.
void ModuleContents::RemoveComponent(CInst* component)
{
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it != m_components.end()) {
        m_components.erase(it);
        if (std::find(m_removed.begin(), m_removed.end(), component) == m_removed.end())
            m_removed.push_back(component);
    }
    component->OnRemove();
    if (IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr)
        engine->ForgetInstance(component);
    Renumber();
}

// Gives the same indices as removing the components one by one in the given order, but compacts
// the list once. Each gets the index it would have had when its turn came. From A, B, C, D,
// removing B and then D gives B index 1 and D index 3 - 1 = 2.
void ModuleContents::RemoveComponents(const std::vector<CInst*>& components)
{
    std::unordered_map<const CInst*, size_t> position;
    position.reserve(m_components.size());
    for (size_t i = 0; i < m_components.size(); ++i)
        position.emplace(m_components[i], i);
    std::vector<bool> leaving(m_components.size(), false);
    MarkedBelow gone(m_components.size());
    std::unordered_set<const CInst*> removed(m_removed.begin(), m_removed.end());
    for (CInst* component : components) {
        const auto at = position.find(component);
        if (at == position.end() || leaving[at->second])
            continue; // not in the list (any more): its index stays
        // The count is taken before this component marks itself and covers only those that left
        // earlier in the batch. Removing D before B in the same list would give D index 3 and B
        // index 1.
        leaving[at->second] = true;
        component->SetIndex(int16_t(at->second - gone.CountBelow(at->second)));
        gone.Mark(at->second);
        if (removed.insert(component).second)
            m_removed.push_back(component);
    }
    // Compacts in place and keeps the order. kept never passes i, so no entry is overwritten
    // before it has been read.
    size_t kept = 0;
    for (size_t i = 0; i < m_components.size(); ++i)
        if (!leaving[i])
            m_components[kept++] = m_components[i];
    m_components.resize(kept);
    IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr;
    // Runs after the list is compacted, so OnRemove finds the whole batch already gone from it.
    for (CInst* component : components) {
        component->OnRemove();
        if (engine)
            engine->ForgetInstance(component);
    }
    Renumber();
}

// Each stored index is applied to the list as it stands at that moment, so undoing
// RemoveComponents takes the reverse order. With A and C left, D (2) goes to the end and then B
// (1) between A and C, giving A, B, C, D; B first would end in A, B, D, C.
void ModuleContents::InsertComponents(const std::vector<CInst*>& components)
{
    // A component already in the list (or named twice) is not put in a second time: the
    // list would own it twice.
    std::unordered_set<const CInst*> present(m_components.begin(), m_components.end());
    std::unordered_set<const CInst*> inserted;
    for (CInst* component : components) {
        if (!present.insert(component).second)
            continue;
        inserted.insert(component);
        PlaceAtStoredIndex(component);
    }
    // One pass over m_removed for the whole batch. A component skipped above is not in the set, so
    // its entry there, if any, stays.
    std::erase_if(m_removed, [&](const CInst* c) { return inserted.count(c) != 0; });
    Renumber();
}

bool ModuleContents::ContainsComponent(const CInst* component) const
{
    return std::find(m_components.begin(), m_components.end(), component) != m_components.end();
}

void ModuleContents::ForgetRemovedComponent(const CInst* component)
{
    m_removed.erase(std::remove(m_removed.begin(), m_removed.end(), component), m_removed.end());
}

// Places rise with each link added, which keeps m_links sorted by place. RestoreLink relies on
// that order and takes place 0 to mean a link that was never added.
void ModuleContents::AddLink(CLink* link)
{
    link->SetModulePlace(++m_lastLinkPlace);
    m_links.push_back(link);
}

void ModuleContents::RestoreLink(CLink* link)
{
    if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
        return;
    if (link->GetModulePlace() == 0) {
        AddLink(link);
        return;
    }
    // The binary search needs the list sorted by place. A link with place 3 returning to places 1,
    // 2, 4 goes in before 4, so the order in which Save writes the links is restored as well.
    auto at = std::upper_bound(m_links.begin(), m_links.end(), link->GetModulePlace(),
                               [](uint32_t place, const CLink* other) { return place < other->GetModulePlace(); });
    m_links.insert(at, link);
}

// Only takes the link out of the list; it is not deleted and its place number is untouched, which
// lets RestoreLink find its old spot.
void ModuleContents::RemoveLink(CLink* link)
{
    auto it = std::find(m_links.begin(), m_links.end(), link);
    if (it != m_links.end())
        m_links.erase(it);
}

void ModuleContents::Renumber()
{
    for (size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->SetIndex(int16_t(i));
}

// Null entries stand for placeholders while Load runs. The others keep their order, but their
// indices are stale until Renumber.
void ModuleContents::DropEmptyEntries()
{
    m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr),
                       m_components.end());
}

// Appends in list order, going into a nested module where it stands. A module that itself has the
// wanted type is added, and its contents are then not searched.
void ModuleContents::CollectComponentsOfType(std::vector<CInst*>& list, int typeId) const
{
    for (CInst* component : m_components) {
        if (component->GetTypeId() == typeId)
            list.push_back(component);
        else if (component->IsModule())
            static_cast<CInstCustom*>(component)->GetContents().CollectComponentsOfType(list, typeId);
    }
}

// Depth first in list order: a selector inside an earlier module comes before one that stands
// later in this list. The search stops at the first one found.
bool ModuleContents::SelectFirstMidiInput() const
{
    for (CInst* component : m_components) {
        if (component->IsModule()) {
            if (static_cast<CInstCustom*>(component)->GetContents().SelectFirstMidiInput())
                return true;
        } else if (component->GetTypeId() == kMidiInputSelectorTypeId) {
            MidiInputSelectorOpenDevice(component, 0);
            return true;
        }
    }
    return false;
}

CInstCustom* PropertyPrefabModule(CInst* component)
{
    if (!component->IsInPropertyMode())
        return nullptr;
    // The holder is read as a pointer to a module pointer, so the result can be null even with a
    // holder.
    void* holder = component->GetPropertyPrefab();
    return holder ? *static_cast<CInstCustom**>(holder) : nullptr;
}

namespace {

void AddCount(int32_t& outside, int32_t& inside, const ModuleStatistics& statistics, int32_t count)
{
    (statistics.prefabDepth > 0 ? inside : outside) += count;
}

} // namespace

// The flags choose what is counted, not where the search goes: nested modules are entered even
// when modules is false.
void ModuleContents::GatherStatistics(ModuleStatistics& statistics, bool modules, bool primitives,
                                      bool links) const
{
    for (CInst* component : m_components) {
        if (component->IsModule()) {
            if (modules)
                AddCount(statistics.modules, statistics.prefabModules, statistics, 1);
            static_cast<CInstCustom*>(component)->GetContents().GatherStatistics(statistics, modules,
                                                                                  primitives, links);
        } else if (primitives) {
            AddCount(statistics.primitives, statistics.prefabPrimitives, statistics, 1);
        }
        if (CInstCustom* prefab = PropertyPrefabModule(component)) {
            // The depth travels in the shared statistics, so whatever the recursion meets below
            // counts as prefab content, however deeply nested. If a module has 3 links and one of
            // its components has a properties module with 2, links grows by 3 and prefabLinks by
            // 2.
            ++statistics.prefabDepth;
            // The properties module is a prefab module itself, besides what it holds.
            if (modules)
                AddCount(statistics.modules, statistics.prefabModules, statistics, 1);
            prefab->GetContents().GatherStatistics(statistics, modules, primitives, links);
            --statistics.prefabDepth;
        }
    }
    if (links)
        AddCount(statistics.links, statistics.prefabLinks, statistics, int32_t(m_links.size()));
}

// ---- Loading -----------------------------------------------------------------------------

void ModuleContents::Load(CArchive& ar, int16_t fileVersion)
{
    BYTE shortCount = 0;
    ar >> shortCount;
    int count = shortCount;
    // 300 components are stored as the byte 255 and then the 16-bit count 300. Before version 107
    // the byte 255 is itself the count.
    if (shortCount == 255 && fileVersion >= 107) {
        SHORT longCount = 0;
        ar >> longCount;
        if (longCount < 0)
            throw std::length_error("component count");
        count = longCount;
    }
    // Every stored component starts with its type id.
    ar.CheckCountFits(ULONGLONG(count), sizeof(SHORT));
    m_components.reserve(m_components.size() + size_t(count));
    CInst* voiceSource = nullptr;
    try {
        ReadComponents(ar, fileVersion, count, &voiceSource);
        // Must come before the null entries are dropped, because links name their components by
        // stored position. With a placeholder at position 1, dropping it first would turn stored
        // position 2 into 1.
        ReadLinks(ar, fileVersion);
    } catch (...) {
        // Every other operation expects real components.
        DropEmptyEntries();
        Renumber();
        throw;
    }
    DropEmptyEntries();
    Renumber();
    // The selector is added last: it has no stored position, and linking it needs the finished
    // list.
    if (voiceSource)
        AddVoiceSourceSelector(voiceSource);
}

void ModuleContents::ReadComponents(CArchive& ar, int16_t fileVersion, int count, CInst** voiceSource)
{
    CSynth* synth = m_owner->GetSynth();
    for (int i = 0; i < count; ++i) {
        SHORT typeId = 0;
        ar >> typeId;
        if (typeId == kPlaceholderTypeId) {
            m_components.push_back(nullptr);
            continue;
        }
        CInst* component = CreateInstanceOfType(m_owner, typeId, synth, 0, 0);
        if (!component)
            ThrowTypeNotFound(typeId);
        // In the list before its body is read, so that a body that fails leaves the
        // component owned by the module.
        const size_t position = m_components.size();
        component->SetIndex(int16_t(position));
        m_components.push_back(component);
        // The body is read even for a component that is swapped next: it moves the archive on to
        // the next record and comes before the swap takes over the position on the schematic.
        component->Load(ar, fileVersion);
        if (synth)
            SwapHostSpecific(position, voiceSource);
        if (ExportProgress* progress = ProgressOf(m_owner); progress && progress->IsCancelled())
            return;
    }
}

// Replaces the component at the position with a new one at the same list index and schematic
// coordinates, so stored links still resolve to that position. Apart from the coordinates, nothing
// is copied from the stored component here.
CInst* ModuleContents::SwapHostSpecific(size_t position, CInst** voiceSource)
{
    CInst* stored = m_components[position];
    const HostSwap* swap = FindHostSwap(stored->GetTypeId());
    if (!swap)
        return stored;
    CSynth* synth = m_owner->GetSynth();
    EngineServicesOf(synth)->RemoveNewInstance(stored);
    CInst* replacement = CreateInstanceOfType(m_owner, swap->replacement, synth, stored->GetX(),
                                              stored->GetY());
    // Taken out of the list before the delete, so that the exception below cannot leave a dangling
    // pointer among the components that Load then renumbers.
    m_components.erase(m_components.begin() + std::ptrdiff_t(position));
    delete stored;
    if (!replacement)
        ThrowTypeNotFound(swap->replacement);
    replacement->SetIndex(int16_t(position));
    m_components.insert(m_components.begin() + std::ptrdiff_t(position), replacement);
    if (swap->toggleOption)
        OptionSelectorToggleOption(replacement, 0);
    // Load adds one selector per module, for the component noted here last.
    if (swap->voiceSource)
        *voiceSource = replacement;
    return replacement;
}

void ModuleContents::ReadLinks(CArchive& ar, int16_t fileVersion)
{
    int count = 0;
    if (fileVersion < 78) {
        BYTE shortCount = 0;
        ar >> shortCount;
        count = shortCount;
    } else {
        SHORT longCount = 0;
        ar >> longCount;
        if (longCount < 0)
            throw std::length_error("link count");
        count = longCount;
    }
    ar.CheckCountFits(ULONGLONG(count), CLink::MinStoredBytes(fileVersion));
    m_links.reserve(m_links.size() + size_t(count));
    for (int j = 0; j < count; ++j) {
        CLink* link = new CLink(m_owner);
        try {
            link->LoadBin(ar, fileVersion);
        } catch (...) {
            // The link is not in m_links yet, so nothing else would free it when the exception
            // leaves.
            link->Destroy();
            throw;
        }
        // Components are resolved by their stored positions, placeholders included.
        if (link->GetStart() && link->GetEnd())
            AddLink(link);
        else
            link->Destroy();
    }
}

void ModuleContents::AddVoiceSourceSelector(CInst* voiceSource)
{
    CInst* selector = CreateInstanceOfType(m_owner, kMidiInputSelectorTypeId, m_owner->GetSynth(), 2, 6);
    if (!selector)
        ThrowTypeNotFound(kMidiInputSelectorTypeId);
    AddComponent(selector);
    m_owner->AddLink(selector, 0, voiceSource, 0);
    MidiInputSelectorOpenDevice(selector, 0);
}

// ---- Saving ---------------------------------------------------------------------------

void ModuleContents::Save(CArchive& ar)
{
    // Both counts are checked before the first byte is written, so a module that is too large
    // leaves nothing of itself in the archive.
    const size_t count = m_components.size();
    if (count > kMaxStoredCount || m_links.size() > kMaxStoredCount)
        throw std::length_error("Schematic Save: a module holds more components or links than can be stored");
    // 255 marks the long form, so a count of exactly 255 must use it too: 254 takes one byte, 255
    // takes three.
    if (count < 255)
        ar << BYTE(count);
    else
        ar << BYTE(255) << SHORT(count);
    IEngineServices* engine = m_owner->Engine();
    const bool exportSave = engine && engine->IsExportSave();
    bool placeholders = false;
    for (CInst* component : m_components) {
        if (IsStoredAsPlaceholder(component, exportSave)) {
            ar << kPlaceholderTypeId;
            placeholders = true;
        } else {
            component->Save(ar);
        }
    }
    // A link with an end on a placeholder would have no component to attach to on loading, so it
    // is left out. The count written is that of the remaining links, and is known only after this
    // filter.
    std::vector<CLink*> links;
    for (CLink* link : m_links) {
        if (!placeholders || !TouchesPlaceholder(link, exportSave))
            links.push_back(link);
    }
    ar << SHORT(links.size());
    for (CLink* link : links)
        link->SaveBin(ar);
}
