#include "engine/synth/ProgramChangeScope.h"

#include "engine/synth/CSynth.h"
#include "platform/win/DebugLog.h"

ProgramChangeScope::ProgramChangeScope(CSynth* synth, const Options& options)
    : m_synth(synth), m_announce(options.announce), m_repaint(options.repaint),
      m_fullRecompile(options.fullRecompile)
{
    if (m_synth)
        m_synth->BeginProgramChange(options.announce, options.pauseDevices, options.releaseVoices);
}

ProgramChangeScope::ProgramChangeScope(CSynth* synth, bool announce, bool pauseDevices,
                                       bool releaseVoices)
    : ProgramChangeScope(synth, Options{announce, pauseDevices, releaseVoices, true, true})
{
}

void ProgramChangeScope::ClearCompileHold()
{
    if (m_synth)
        m_synth->ClearProgramChangeCompileHold();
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
