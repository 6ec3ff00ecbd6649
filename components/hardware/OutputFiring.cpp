/*
 * Sends triggers through a component's output connectors, singly, as a range or for the button
 * bits that changed; all three ways end in FireOutputWithId, which finds the connector.
 */
#include "components/hardware/OutputFiring.h"

#include "engine/protocol/CConnectorOut.h"

#include <algorithm>
#include <iterator>

void FireOutputWithId(CInst& component, int output, CallId id)
{
    if (CConnectorOut* connector = component.GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(id);
}

void FireOutputRange(CInst& component, int first, int last, CallId id)
{
    for (int output = first; output <= last; ++output)
        FireOutputWithId(component, output, id);
}

void FireChangedBits(CInst& component, uint16_t word, std::span<const uint16_t> bits, std::span<bool> states,
                     int firstOutput, CallId id)
{
    // Entries past the sixteenth are ignored. With bits {1, 2, 4}, states {true, true, false} and
    // word 5, outputs firstOutput + 1 and firstOutput + 2 fire.
    bool changed[16] = {};
    const size_t count = std::min({bits.size(), states.size(), std::size(changed)});
    for (size_t i = 0; i < count; ++i) {
        const bool down = (word & bits[i]) != 0;
        changed[i] = down != states[i];
        states[i] = down;
    }
    for (size_t i = 0; i < count; ++i)
        if (changed[i])
            FireOutputWithId(component, firstOutput + int(i), id);
}
