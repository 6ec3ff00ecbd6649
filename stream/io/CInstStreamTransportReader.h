#pragma once
// The host transport readers: tempo, time signature, musical position, bar start and play
// state as streams. Each code text copies a process-wide transport value into all four
// lanes every sample, through an address bound at construction: float readers read the
// float copy, Double readers the double (the play state is a mask in both).
//
// The musical-position readers also offer the position as a Float value on output 1 and
// trigger it on every change the host reports (on the audio thread, in the notification
// pass at the block's start) and once whenever they join the engine.
#include "engine/protocol/services/HostTransport.h"
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamTransportReader : public CInstStreamPrimitive {
public:
    // Which transport values a reader binds: its first (and, for the time signature, its
    // second) external name to the value at that index.
    struct Binding {
        int first;
        int second = -1;
        bool isDouble = false;
    };
    CInstStreamTransportReader(const PrimitiveFamily& family, Binding binding, int typeId,
                               CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
};

#define TRANSPORT_READER(name)                                                              \
    class name : public CInstStreamTransportReader {                                        \
    public:                                                                                 \
        name(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);        \
    };
TRANSPORT_READER(CInstStreamTempo)
TRANSPORT_READER(CInstStreamTempoDouble)
TRANSPORT_READER(CInstStreamTimeSignature)
TRANSPORT_READER(CInstStreamTimeSignatureDouble)
TRANSPORT_READER(CInstStreamBarStartPos)
TRANSPORT_READER(CInstStreamBarStartPosDouble)
TRANSPORT_READER(CInstStreamIsPlaying)
#undef TRANSPORT_READER

class CInstStreamPPQPos : public CInstStreamTransportReader, public IHostSyncSubscriber {
public:
    static constexpr int kTypeId = 467;
    static constexpr int kDoubleTypeId = 1153;
    CInstStreamPPQPos(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamPPQPos() override;

    void OnRemove() override;
    void OnReinsert() override;
    // Leaving the engine: off the musical position's change list.
    void Unregister() override;
    // Joining it: on the change list, and the Float output triggers with the current value.
    void Register() override;
    // The double position, as a float, for every output and call id.
    float R2L_GetFloat(CallId id, int16_t output) override;
    void OnHostSyncChanged(int index, CallId id) override;

protected:
    CInstStreamPPQPos(const PrimitiveFamily& family, Binding binding, int typeId, CSynth* synth,
                      CInstCustom* parent, int16_t x, int16_t y);

private:
    void TriggerValue(CallId id);
};

class CInstStreamPPQPosDouble : public CInstStreamPPQPos {
public:
    CInstStreamPPQPosDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
};
