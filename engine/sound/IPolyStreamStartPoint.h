#pragma once
// A component where poly sections start (a voice source). The engine tells it after
// every recompilation and asks it to release its voices on a reset of the DSP state, at
// a program change and when the engine shuts down; the voice components use the rest.
// Register and Unregister do nothing without an engine.
#include "engine/protocol/services/EngineServices.h"

class IPolyStreamStartPoint {
public:
    explicit IPolyStreamStartPoint(CSynth* synth) : m_pPolyStartSynth(EngineServicesOf(synth)) {}
    IPolyStreamStartPoint(const IPolyStreamStartPoint&) = delete;
    IPolyStreamStartPoint& operator=(const IPolyStreamStartPoint&) = delete;
    virtual ~IPolyStreamStartPoint() = default;

    virtual void OnPolyStreamsCompiled(CallId) {}
    // Collects the poly end points downstream again after a re-link.
    virtual void OnPolyStreamsRelinked(CallId) {}
    virtual void ReleaseVoices() {}
    // Writes the value into all four lanes at the data offset of every voice block it
    // owns.
    virtual void SetVoiceFloat(int /*dataOffset*/, float /*value*/) {}
    virtual bool OwnsVoiceBlock(CSoundProcess*) { return false; }
    // Off the audio thread, before a compile that makes every voice block `extraBytes`
    // larger: makes sure the larger blocks can be had (making them now). False when the
    // memory cannot be had; nothing changes then.
    virtual bool ReserveVoiceMemory(int /*extraBytes*/) { return true; }

    void Register()
    {
        if (m_pPolyStartSynth)
            m_pPolyStartSynth->AddPolyStreamStartPoint(this);
    }
    void Unregister()
    {
        if (m_pPolyStartSynth)
            m_pPolyStartSynth->RemovePolyStreamStartPoint(this);
    }

protected:
    IEngineServices* m_pPolyStartSynth;
};
