#pragma once
// A component that follows the host's play state through its engine registry's list.
// Both calls come under the engine lock; the first on the host's audio thread, so it
// must neither allocate nor wait.
class IPlayStateListener {
public:
    virtual ~IPlayStateListener() = default;
    virtual void OnPlayStateChanged(bool playing) = 0;
    // The engine reset its DSP state.
    virtual void OnDspReset() = 0;
};
