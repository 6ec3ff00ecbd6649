// The engine's smaller services: export settings per module, statistics of the schematic,
// module numbers and the run flag.
#include "engine/synth/CSynth.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/modules/ModuleStatistics.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/IVstPlugin.h"
#include "engine/wireless/CInstWirelessOut.h"

#include <vector>

namespace {

constexpr int16_t kLastModuleNumber = 32766;

template <class Map>
const typename Map::mapped_type* FindEntry(const Map& map, CInstCustom* module)
{
    const auto found = map.find(module);
    return found == map.end() ? nullptr : &found->second;
}

void MarkUsedNumbers(CInstCustom* module, std::vector<bool>& used)
{
    const int16_t number = module->GetModuleNumber();
    if (number >= 1 && number <= kLastModuleNumber)
        used[size_t(number)] = true;
    for (CInst* component : module->GetContents().GetComponents())
        if (component->IsModule())
            MarkUsedNumbers(static_cast<CInstCustom*>(component), used);
}

// The first unused number from `from` up to the last, then from 1 up to before `from`; 0
// when every one is used.
int16_t FirstUnusedNumber(const std::vector<bool>& used, int16_t from)
{
    for (int n = from; n <= kLastModuleNumber; ++n)
        if (!used[size_t(n)])
            return int16_t(n);
    for (int n = 1; n < from; ++n)
        if (!used[size_t(n)])
            return int16_t(n);
    return 0;
}

// The registry's counting mark for the length of a count.
class CountingMark {
public:
    explicit CountingMark(CEngineRegistry* registry) : m_registry(registry)
    {
        if (m_registry) {
            m_previous = m_registry->m_counting;
            m_registry->m_counting = true;
        }
    }
    ~CountingMark()
    {
        if (m_registry)
            m_registry->m_counting = m_previous;
    }
    CountingMark(const CountingMark&) = delete;
    CountingMark& operator=(const CountingMark&) = delete;

private:
    CEngineRegistry* m_registry;
    bool m_previous = false;
};

} // namespace

const CSynth::ExeExportPair* CSynth::FindExeExportSettings(CInstCustom* module) const
{
    return FindEntry(m_exeExportSettings, module);
}

void CSynth::SetExeExportSettings(CInstCustom* module, const ExeExportPair& settings)
{
    m_exeExportSettings[module] = settings;
}

void CSynth::RemoveExeExportSettings(CInstCustom* module) { m_exeExportSettings.erase(module); }

const VstExportSettings* CSynth::FindVstExportSettings(CInstCustom* module) const
{
    return FindEntry(m_vstExportSettings, module);
}

void CSynth::SetVstExportSettings(CInstCustom* module, const VstExportSettings& settings)
{
    m_vstExportSettings[module] = settings;
}

void CSynth::RemoveVstExportSettings(CInstCustom* module) { m_vstExportSettings.erase(module); }

ModuleStatistics& CSynth::GatherStatistics(ModuleStatistics& statistics, bool modules, bool primitives,
                                           bool links, bool wireless)
{
    statistics = ModuleStatistics{};
    if ((modules || primitives || links) && m_topModule)
        m_topModule->GetContents().GatherStatistics(statistics, modules, primitives, links);
    if (wireless) {
        CountingMark mark(m_registry);
        for (CInstWirelessOut* output : m_wirelessOutputs)
            statistics.wirelessLinks += output->CountTargets();
    }
    return statistics;
}

int16_t CSynth::NewModuleNumber()
{
    if (m_nextModuleNumber > kLastModuleNumber || m_nextModuleNumber < 1 || m_moduleNumbersWrapped) {
        if (m_nextModuleNumber > kLastModuleNumber || m_nextModuleNumber < 1)
            m_nextModuleNumber = 1;
        m_moduleNumbersWrapped = true;
        std::vector<bool> used(size_t(kLastModuleNumber) + 1, false);
        if (m_topModule)
            MarkUsedNumbers(m_topModule, used);
        m_nextModuleNumber = FirstUnusedNumber(used, m_nextModuleNumber);
    }
    const int16_t number = m_nextModuleNumber;
    m_nextModuleNumber = int16_t(number + 1);
    return number;
}

void CSynth::SetRunFlag(bool flag)
{
    m_runFlag = flag;
    if (m_owner)
        m_owner->SetRunFlag(flag);
}
