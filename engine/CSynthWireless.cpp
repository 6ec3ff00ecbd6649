// The engine's side of the wireless links of its schematic.
#include "engine/CInstWirelessOut.h"
#include "engine/CSynth.h"

void CSynth::RelinkWirelessOutputs()
{
    for (CInstWirelessOut* output : m_wirelessOutputs)
        output->RelinkFromPaths();
}
