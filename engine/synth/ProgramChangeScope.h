#pragma once
// ProgramChangeScope: the one way to bracket a program or preset load. It begins the
// engine's program change when made and ends it when it goes, also when the work inside
// throws or gives up, so the outermost bracket always unmutes, resumes the devices and
// rebuilds the code. Scopes nest; only the outermost end rebuilds. Without an engine it
// does nothing.
class CSynth;

class ProgramChangeScope {
public:
    // How the bracket begins and ends: announced or silent, devices paused, voices
    // released; a repaint of the view and a full rebuild (else only a relink) at the end.
    struct Options {
        bool announce = true;
        bool pauseDevices = true;
        bool releaseVoices = true;
        bool repaint = true;
        bool fullRecompile = true;
    };

    ProgramChangeScope(CSynth* synth, const Options& options);
    ProgramChangeScope(CSynth* synth, bool announce, bool pauseDevices, bool releaseVoices);
    // Called under the engine lock once the components hold their new values: recompiles
    // asked for by what fires before the bracket ends are no longer dropped. Only the
    // outermost bracket lets them through, and only when the hold was its own (a schematic
    // load that held compiles before keeps holding them).
    void ClearCompileHold();
    // Ends the bracket; never throws.
    ~ProgramChangeScope();
    ProgramChangeScope(const ProgramChangeScope&) = delete;
    ProgramChangeScope& operator=(const ProgramChangeScope&) = delete;

private:
    CSynth* m_synth;
    bool m_announce;
    bool m_repaint = true;
    bool m_fullRecompile = true;
};
