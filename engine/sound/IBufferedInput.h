#pragma once
// A component that feeds the stream from a buffer it fills once per audio block.
// OnBlockStart runs on the audio thread before each block, outside the engine lock; an
// implementation takes the lock itself where it touches engine state. Unregistering
// takes the engine lock, because the audio thread walks the list during a block.
#include "engine/protocol/services/EngineServices.h"

class IBufferedInput {
public:
    explicit IBufferedInput(CSynth* synth) : m_pBufferedInputSynth(EngineServicesOf(synth)) {}
    IBufferedInput(const IBufferedInput&) = delete;
    IBufferedInput& operator=(const IBufferedInput&) = delete;
    virtual ~IBufferedInput() = default;

    virtual void OnBlockStart(int /*sampleCount*/) {}
    // The longest block the input can serve (0: any); the render cuts longer host
    // blocks into pieces no longer than the shortest such limit.
    virtual int LargestBlock() const { return 0; }

    void Register()
    {
        if (m_pBufferedInputSynth)
            m_pBufferedInputSynth->AddBufferedInput(this);
    }
    void Unregister()
    {
        if (m_pBufferedInputSynth)
            m_pBufferedInputSynth->RemoveBufferedInput(this);
    }

protected:
    IEngineServices* m_pBufferedInputSynth;
};
