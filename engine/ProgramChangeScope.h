#pragma once
// ProgramChangeScope: the one way to bracket a program or preset load. It begins the
// engine's program change when made and ends it when it goes, also when the work inside
// throws or gives up, so the outermost bracket always unmutes, resumes the devices and
// rebuilds the code. Scopes nest; only the outermost end rebuilds. Without an engine it
// does nothing.
class CSynth;

class ProgramChangeScope {
public:
    ProgramChangeScope(CSynth* synth, bool announce, bool pauseDevices, bool releaseVoices);
    // Ends the bracket; never throws.
    ~ProgramChangeScope();
    ProgramChangeScope(const ProgramChangeScope&) = delete;
    ProgramChangeScope& operator=(const ProgramChangeScope&) = delete;

    // How the end goes: a repaint of the view, and a full rebuild or only a relink.
    void SetEnd(bool repaint, bool fullRecompile)
    {
        m_repaint = repaint;
        m_fullRecompile = fullRecompile;
    }

private:
    CSynth* m_synth;
    bool m_announce;
    bool m_repaint = true;
    bool m_fullRecompile = true;
};
