#pragma once
// Time brought into a schematic: the host's tempo and time signature, which fire when
// the host changes them, the computer's local date and time read on a trigger, and the
// sync component, which only takes a link.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/HostTransport.h"
#include "platform/win/LocalTime.h"

#include <span>

// Follows a set of host transport values from construction to destruction, except while
// removed or while its module is removed.
class CInstHostSyncFollower : public CInst, public IHostSyncSubscriber {
public:
    ~CInstHostSyncFollower() override;
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;

protected:
    CInstHostSyncFollower(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                          std::span<const int> items);

private:
    void SubscribeAll();
    void UnsubscribeAll();

    std::span<const int> m_items;
};

// Answers the host's tempo in beats per minute and fires when it changes.
class CInstTempo : public CInstHostSyncFollower {
public:
    CInstTempo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void OnHostSyncChanged(int index, CallId id) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
};

// Answers the host's time signature; the third output (built for one particular host)
// answers a transport value nothing sets.
class CInstTimeSignature : public CInstHostSyncFollower {
public:
    CInstTimeSignature(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void OnHostSyncChanged(int index, CallId id) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int32_t R2L_GetInt(CallId id, int16_t output) override;
};

// Reads the local date and time on a trigger and keeps it with the schematic.
class CInstSystemTime : public CInst {
public:
    CInstSystemTime(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_TriggerId(CallId id, int16_t input) override;
    int32_t R2L_GetInt(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t version) override;
    void SaveBin(CArchive& ar) override;

private:
    SYSTEMTIME m_time{};
    CallId m_lastCallId = CallId(-1);
};

// Takes a String link and has no behaviour of its own.
class CInstSync : public CInst {
public:
    using CInst::CInst;
};
