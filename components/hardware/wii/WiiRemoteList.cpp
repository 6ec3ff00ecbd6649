#include "components/hardware/wii/WiiRemoteList.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CWiiRemote*>& Slots()
{
    // Never destroyed: components of every engine of the process share it.
    static auto* const slots = new std::vector<CWiiRemote*>;
    return *slots;
}

} // namespace

int AddWiiRemote(CWiiRemote* remote)
{
    std::vector<CWiiRemote*>& slots = Slots();
    slots.push_back(remote);
    return int(slots.size());
}

void RemoveWiiRemote(const CWiiRemote* remote)
{
    std::vector<CWiiRemote*>& slots = Slots();
    std::replace(slots.begin(), slots.end(), const_cast<CWiiRemote*>(remote), static_cast<CWiiRemote*>(nullptr));
    // Empty slots at the end go: no remote after them keeps a number there.
    while (!slots.empty() && !slots.back())
        slots.pop_back();
}

const CWiiRemote* FindWiiRemote(int number)
{
    const std::vector<CWiiRemote*>& slots = Slots();
    return number >= 1 && number <= int(slots.size()) ? slots[size_t(number - 1)] : nullptr;
}
