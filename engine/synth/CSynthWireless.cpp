// The engine's side of the wireless links of its schematic.
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/synth/CSynth.h"

void CSynth::RelinkWirelessOutputs()
{
    for (CInstWirelessOut* output : m_wirelessOutputs)
        output->RelinkFromPaths();
}
