// The engine's side of the wireless links of its schematic.
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/synth/CSynth.h"

#include <algorithm>

void CSynth::AddWirelessOutput(CInstWirelessOut* output)
{
    if (std::find(m_wirelessOutputs.begin(), m_wirelessOutputs.end(), output) ==
        m_wirelessOutputs.end())
        m_wirelessOutputs.push_back(output);
}

void CSynth::RelinkWirelessOutputs()
{
    for (CInstWirelessOut* output : m_wirelessOutputs)
        output->RelinkFromPaths();
}
