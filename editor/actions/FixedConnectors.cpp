/*
 * Tells which connectors of a component are fixed and whether an edit would fall among them. Fixed
 * connectors come first on their side, so a position below that side's count is a fixed one. Of
 * supplies the counts: all connectors for a module, the table's figures for a listed type and zero
 * otherwise.
 */
#include "editor/actions/FixedConnectors.h"

#include <algorithm>
#include <iterator>

namespace fixed_connectors {

namespace {

struct Entry {
    int typeId;
    Counts fixed;
    bool rows = false;
};

// The user library component: its rows follow six connectors on each side.
constexpr Entry kComponents[] = {{1070, {6, 6}, true}};

// The position of the combined index on its side, and whether that side is the inputs;
// false when the index names no connector.
bool SideOf(const CInstHandle& handle, int index, bool& input, int& position)
{
    input = handle.IsValidInputIndex(index);
    if (!input && !handle.IsOutputIndex(index))
        return false;
    // Combined indices run through the inputs and then the outputs: with 6 inputs, index 8 is
    // output position 2.
    position = input ? index : index - handle.GetInputCount();
    return true;
}

const Entry* EntryOf(const CInstHandle& handle)
{
    const int typeId = handle.GetTypeId();
    const auto found =
        std::find_if(std::begin(kComponents), std::end(kComponents), [&](const Entry& e) { return e.typeId == typeId; });
    return found == std::end(kComponents) ? nullptr : &*found;
}

} // namespace

Counts Of(const CInstHandle& handle)
{
    if (handle.IsEmpty())
        return {};
    if (handle.IsModule())
        return {handle.GetInputCount(), handle.GetOutputCount()};
    const Entry* entry = EntryOf(handle);
    return entry ? entry->fixed : Counts{};
}

bool KeepsRows(const CInstHandle& handle)
{
    if (handle.IsEmpty() || handle.IsModule())
        return false;
    const Entry* entry = EntryOf(handle);
    return entry && entry->rows;
}

bool IsFixed(const CInstHandle& handle, int index)
{
    bool input = false;
    int position = 0;
    if (!SideOf(handle, index, input, position))
        return false;
    const Counts fixed = Of(handle);
    // With 6 fixed, positions 0 to 5 are fixed and 6 is the first free one.
    return position < (input ? fixed.inputs : fixed.outputs);
}

bool AddingGoesAmongThem(const CInstHandle& handle, int after)
{
    if (handle.IsModule())
        return true;
    const Counts fixed = Of(handle);
    // -1 means the front of the inputs and -2 that of the outputs, so a single fixed connector
    // there is enough.
    if (after == -1)
        return fixed.inputs > 0;
    if (after == -2)
        return fixed.outputs > 0;
    bool input = false;
    int position = 0;
    if (!SideOf(handle, after, input, position))
        return false;
    // The new connector lands just behind the named one: with 6 fixed, adding after position 4
    // lands at 5, among them, while adding after 5 lands at 6, past them.
    return position + 1 < (input ? fixed.inputs : fixed.outputs);
}

bool MovingTouchesThem(const CInstHandle& handle, int index, bool up)
{
    // Moving up also displaces the connector before it, which counts only on the same side: the
    // last input is no neighbour of the first output. Moving down needs no such test, since what
    // follows a free connector on its side is free too.
    return IsFixed(handle, index) || (up && IsFixed(handle, index - 1) && handle.IsValidInputIndex(index) ==
                                                                             handle.IsValidInputIndex(index - 1));
}

} // namespace fixed_connectors
