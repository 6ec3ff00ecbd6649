#pragma once
// A component that must know when an output end point has replaced the main sound
// process (its data block and offsets are new). Register and Unregister do nothing
// without an engine.
#include "engine/protocol/services/EngineServices.h"

class IMainSoundProcessListener {
public:
    explicit IMainSoundProcessListener(CSynth* synth) : m_pSoundProcessSynth(EngineServicesOf(synth)) {}
    IMainSoundProcessListener(const IMainSoundProcessListener&) = delete;
    IMainSoundProcessListener& operator=(const IMainSoundProcessListener&) = delete;
    virtual ~IMainSoundProcessListener() = default;

    virtual void OnMainSoundProcessChanged() {}

    void Register()
    {
        if (m_pSoundProcessSynth)
            m_pSoundProcessSynth->AddMainSoundProcessListener(this);
    }
    void Unregister()
    {
        if (m_pSoundProcessSynth)
            m_pSoundProcessSynth->RemoveMainSoundProcessListener(this);
    }

protected:
    IEngineServices* m_pSoundProcessSynth;
};
