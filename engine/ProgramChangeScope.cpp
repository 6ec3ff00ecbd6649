#include "engine/ProgramChangeScope.h"

#include "engine/CSynth.h"
#include "platform/win/DebugLog.h"

ProgramChangeScope::ProgramChangeScope(CSynth* synth, bool announce, bool pauseDevices,
                                       bool releaseVoices)
    : m_synth(synth), m_announce(announce)
{
    if (m_synth)
        m_synth->BeginProgramChange(announce, pauseDevices, releaseVoices);
}

ProgramChangeScope::~ProgramChangeScope()
{
    if (!m_synth)
        return;
    try {
        m_synth->EndProgramChange(m_announce, m_repaint, m_fullRecompile);
    } catch (...) {
        // The bracket is closed before anything that can throw runs; what failed after it
        // (a rebuild, a host notification) must not escape a destructor.
        OutputDebugStringA("A program change ended with an error\n");
    }
}
