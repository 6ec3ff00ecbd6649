#pragma once
// The host's own voice interface in the run modes built for one particular host (4 and
// 5): a host voice component in the schematic registers itself with its engine, and the
// host shell reaches it there to start, release and delete voices. In every other
// deliverable nothing calls the voice operations.
//
// Threads: the host shell calls from its own thread; every operation takes the engine
// lock itself. ReleaseAllVoices is the engine's, called under the engine lock.
#include <cstdint>

// What the host shell supplies to hear that one of its voices is over.
class IHostVoiceHandler {
public:
    // The voice (or voice group) the host started with the tag is over; the flag is the
    // component's (0 for a single voice, 1 for a group, 0 for either while the engine is
    // being destroyed).
    virtual void VoiceOver(int32_t tag, int flag) = 0;

protected:
    ~IHostVoiceHandler() = default;
};

// What the host holds for a voice it started; 0 is none. A handle of a voice already
// freed is recognised and ignored (released: a message, never a crash).
using HostVoiceHandle = int32_t;

// The number of floats of the host's voice parameters that are read: the note identity
// (index 2), a host value passed on unchanged (5), the level 0..1 (6) and the pitch in
// hundredths above note 72 (7).
constexpr int kHostVoiceParameterCount = 8;

class IHostVoices {
public:
    // The engine throws away or resets its sound processes: every voice ends (while the
    // engine is being destroyed the host hears of each).
    virtual void ReleaseAllVoices() = 0;

    virtual void SetHostVoiceHandler(IHostVoiceHandler* handler) = 0;
    // Starts a voice of the parameters (kHostVoiceParameterCount floats the host keeps
    // until it deletes the voice); 0 when no lane could be found.
    virtual HostVoiceHandle NewVoice(const float* parameters, int32_t tag) = 0;
    virtual void ReleaseVoice(HostVoiceHandle handle) = 0;
    // The host is done with the handle.
    virtual void DeleteVoice(HostVoiceHandle handle) = 0;
    virtual void RemoveAllVoices() = 0;

protected:
    ~IHostVoices() = default;
};
