/*
 * Gathers the preset components linked to the first output, sorts them and moves their values to
 * and from a chunk archive. Saving and loading both walk the components in store order, so a
 * record finds its component by position, with the kind as a check. Loading runs in two steps:
 * StageChunk reads everything into a StagedChunk, and only a chunk accepted whole is applied.
 * Errors thrown while reading end there as a refusal.
 */
#include "shell/presets/CInstPresetStorage.h"

#include "engine/protocol/CConnectorOut.h"
#include "base/StringUtils.h"
#include "shell/presets/CInstPresetBase.h"
#include "shell/presets/PresetEntries.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr char kCurrentTag[4] = {'W', 'q', 'C', 'c'};
constexpr char kAllTag[4] = {'W', 'q', 'C', 'a'};
constexpr char kHeaderMark[3] = {'/', 'C', '/'};
constexpr INT kFormatVersion = 2;

} // namespace

void CInstPresetStorage::CollectPresetComponents(PresetList& list)
{
    InstList reached;
    if (CConnectorOut* preset = GetOutputConnector(0))
        preset->L2R_GetPresetInsts(&reached);
    for (CInst* component : reached)
        if (auto* presetComponent = dynamic_cast<CInstPresetBase*>(component))
            list.push_back(presetComponent);
}

void CInstPresetStorage::CollectInHostOrder(PresetList& list)
{
    CollectPresetComponents(list);
    // The automatable flag is asked for once per component and kept beside it, so it cannot change
    // between comparisons. Automatable orders 3 and 2 with a non-automatable 1 come out as 2, 3,
    // 1.
    std::vector<std::pair<bool, CInstPresetBase*>> keyed;
    keyed.reserve(list.size());
    for (CInstPresetBase* component : list)
        keyed.emplace_back(component->IsAutomatable(), component);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return (a.first == b.first && a.second->GetOrder() < b.second->GetOrder()) ||
               (a.first && !b.first);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].second;
}

void CInstPresetStorage::CollectInStoreOrder(PresetList& list)
{
    CollectPresetComponents(list);
    std::stable_sort(list.begin(), list.end(), [](CInstPresetBase* a, CInstPresetBase* b) {
        return a->GetOrder() < b->GetOrder();
    });
}

int32_t CInstPresetStorage::SaveChunk(CArchive& ar, std::vector<CString>& names,
                                      bool currentOnly, bool liveForCurrent)
{
    PresetList list;
    CollectInStoreOrder(list);
    const int32_t programs = list.empty() ? 0 : list[0]->GetProgramCount();
    const int32_t current = list.empty() ? 0 : list[0]->GetCurrentProgram();
    ar.Write(currentOnly ? kCurrentTag : kAllTag, 4);
    ar << kFormatVersion << INT(currentOnly ? 1 : programs) << INT(current);
    ChooseNames(names, programs, current, currentOnly);
    for (const CString& name : names)
        ar << name;
    ar << INT(list.size());
    for (CInstPresetBase* component : list) {
        ar << INT(component->GetPresetKind());
        component->SaveChunkData(ar, currentOnly, liveForCurrent);
    }
    return programs;
}

// A single given name is used whatever the current program is; with three names and current 2 the
// third is taken, and with current 5 it is "Program". For all programs, two names and four
// programs gain "Program 2" and "Program 3", while surplus names are cut.
void CInstPresetStorage::ChooseNames(std::vector<CString>& names, int32_t programs,
                                     int32_t current, bool currentOnly)
{
    if (currentOnly) {
        CString name = "Program";
        if (names.size() == 1)
            name = names[0];
        else if (current >= 0 && size_t(current) < names.size())
            name = names[size_t(current)];
        names.assign(1, name);
        return;
    }
    for (int32_t i = 0; i < programs; ++i)
        if (names.size() < size_t(i) + 1)
            names.resize(size_t(i) + 1, FormatString("Program %d", i));
    names.resize(size_t(std::max(programs, 0)));
}

// PresetStage is only declared in the header, and deleting one through unique_ptr needs its full
// type, so these members are defaulted here.
StagedChunk::StagedChunk() = default;
StagedChunk::~StagedChunk() = default;
StagedChunk::StagedChunk(StagedChunk&&) noexcept = default;
StagedChunk& StagedChunk::operator=(StagedChunk&&) noexcept = default;

void StagedChunk::Apply()
{
    for (const std::unique_ptr<PresetStage>& stage : stages)
        if (stage)
            stage->Apply();
}

// The answer -1 cannot be mistaken for a stored program, since StageChunk refuses negative ones.
// Selecting the answered program is left to the caller.
int32_t CInstPresetStorage::LoadChunk(CArchive& ar, std::vector<CString>& names, bool currentOnly)
{
    StagedChunk staged;
    if (!StageChunk(ar, currentOnly, staged))
        return -1;
    staged.Apply();
    names.insert(names.end(), staged.names.begin(), staged.names.end());
    return staged.current;
}

bool CInstPresetStorage::StageChunk(CArchive& ar, bool currentOnly, StagedChunk& staged)
{
    PresetList list;
    CollectInStoreOrder(list);
    const int32_t programs = list.empty() ? 0 : list[0]->GetProgramCount();
    INT current = list.empty() ? 0 : list[0]->GetCurrentProgram();
    StagedChunk read;
    try {
        char tag[4] = {};
        if (ar.Read(tag, 4) != 4 || std::memcmp(tag, currentOnly ? kCurrentTag : kAllTag, 4) != 0)
            return false;
        INT version = 0;
        INT count = 0;
        ar >> version >> count;
        // Version 1 has no current program field, so the first component's current program stands
        // in.
        if (version == 2)
            ar >> current;
        else if (version != 1)
            return false;
        // With 8 programs held, an all-programs chunk may bring 1 to 8; without components
        // programs is 0 and such a chunk is refused.
        if (currentOnly ? count != 1 : (count < 1 || count > programs))
            return false;
        // The program to select after the load: one the components hold.
        if (current < 0 || (programs > 0 && current >= programs))
            return false;
        // Checked before the resize, so a damaged count cannot ask for a huge allocation.
        ar.CheckCountFits(ULONGLONG(count), 1);
        read.names.resize(size_t(count));
        for (CString& name : read.names)
            ar >> name;
        INT records = preset_entries::ReadCount(ar, 4);
        // With three components and two records the third component is staged for a reset; surplus
        // records stay unread.
        for (CInstPresetBase* component : list) {
            if (records > 0) {
                INT kind = 0;
                ar >> kind;
                if (kind != component->GetPresetKind())
                    return false;
                read.stages.push_back(component->StageChunkData(ar, currentOnly));
                --records;
            } else {
                read.stages.push_back(component->StageReset(currentOnly));
            }
        }
    } catch (...) {
        return false;
    }
    read.current = current;
    staged = std::move(read);
    return true;
}

void CInstPresetStorage::WriteChunkVersionHeader(CArchive& ar, int32_t version)
{
    ar.Write(kHeaderMark, 3);
    ar << INT(version);
}

// The version is stored low byte first: bytes 5, 1, 0, 0 after the mark give 261. On false,
// version and headerLength are untouched.
bool CInstPresetStorage::ReadChunkVersionHeader(const BYTE* bytes, size_t length,
                                                uint32_t& version, size_t& headerLength)
{
    if (!bytes || length < kVersionHeaderLength || std::memcmp(bytes, kHeaderMark, 3) != 0)
        return false;
    version = uint32_t(bytes[3]) | uint32_t(bytes[4]) << 8 | uint32_t(bytes[5]) << 16 |
              uint32_t(bytes[6]) << 24;
    headerLength = kVersionHeaderLength;
    return true;
}
