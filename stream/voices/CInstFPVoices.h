#pragma once
// CInstFPVoices (type 486): the host's own voice interface (run modes 4 and 5) turned into
// host-voice events on the Voices output, which a voices-to-poly component places on
// lanes of voice blocks. It registers itself as its engine's host voice component, where
// the host shell finds it. Inputs: 0 trigger (not read), 1 voice limit (0 or less, or
// unlinked: none), 2 keep stolen voices, 3 steal with attack, 4 return with attack,
// 5 retrigger.
//
// A voice is a record with its own 32-bit id, which is also the handle the host holds;
// every handle the host passes is looked up, so a freed one is recognised. Records and
// the lists live in room made at construction: the audio thread ends voices without
// allocating. Every voice operation runs under the engine lock; a message box is shown
// after the lock is released.
//
// The host's voice parameters: a record of kHostVoiceParameterCount floats the host keeps
// until it deletes the voice, read whenever the voice is (re)started.
#include "engine/protocol/CInst.h"
#include "engine/sound/IHostVoices.h"
#include "stream/voices/HostVoiceSlots.h"
#include "stream/voices/VoiceManager.h"

#include <vector>

// One host voice.
struct FPVoiceRecord {
    enum State : int32_t { kPlaying = 1, kReleased = -1, kFinished = -2 };
    int32_t id = 0;
    int32_t tag = 0;
    const float* parameters = nullptr;
    int32_t state = kPlaying;
    CSoundProcess* block = nullptr; // the block whose lane plays the voice, or none
    int16_t lane = 0;
    int32_t layer = 0;
    int32_t group = 0; // the group's id (layered component), else 0
};

// What the events carry of the host's voice parameters.
struct HostVoiceValues {
    float noteIdentity;
    float pitch; // note units: the host's pitch / 100 + 72
    int hostValueBits;
    int velocity; // the level 0..1 as 0..127
};
// Null parameters read as zeros; a level outside 0..1 (or not a number) is held there.
HostVoiceValues ReadHostVoiceValues(const float* parameters);

class CInstFPVoices : public CInst, public IHostVoices {
public:
    static constexpr int kTypeId = 486;
    static constexpr const char* kFreeVoiceText = "Releasing a free voice";

    CInstFPVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstFPVoices() override;

    // ---- CInst ----------------------------------------------------------------------------
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void OnAttach() override;
    // A voice block goes away: every record on it loses it.
    void SoundProcessEnded(CSoundProcess* block) override;
    void VoiceEnded(int voiceId) override;

    // ---- IHostVoices ----------------------------------------------------------------------
    void ReleaseAllVoices() override;
    void SetHostVoiceHandler(IHostVoiceHandler* handler) override;
    HostVoiceHandle NewVoice(const float* parameters, int32_t tag) override;
    void ReleaseVoice(HostVoiceHandle handle) override;
    void DeleteVoice(HostVoiceHandle handle) override;
    void RemoveAllVoices() override {}

    // The voices-to-poly component placed the new voice with the id on a lane (inside the
    // locked new-voice event): the record takes the lane and hears when the block goes.
    void AttachVoiceLane(CSoundProcess* block, int lane, int voiceId);

    // ---- Queries (under the engine lock) ----------------------------------------------------
    const std::vector<int32_t>& GetActiveVoices() const { return m_active; }
    const std::vector<int32_t>& GetStolenVoices() const { return m_stolen; }
    const FPVoiceRecord* FindVoice(int32_t id) { return m_records.Find(id); }

protected:
    // Under the engine lock; a message box to show after it is released goes to box.
    virtual HostVoiceHandle StartHostVoice(const float* parameters, int32_t tag, const char*& box);
    virtual void ReleaseHostVoice(HostVoiceHandle handle, const char*& box);
    virtual void DeleteHostVoice(HostVoiceHandle handle);

    // A record of the parameters, else 0 when the room is used up.
    int32_t NewRecord(const float* parameters, int32_t tag, int32_t layer, int32_t group);
    // Takes the id out of the active and the stolen list; the record stays.
    void Unlist(int32_t id);
    // Unlists and frees the record, telling nobody (the layered component also takes it
    // out of its group).
    virtual void FreeRecord(int32_t id);
    // The record takes the other's lane (the lane's voice id becomes its id); the other
    // loses it.
    void TakeLane(FPVoiceRecord& from, FPVoiceRecord& to);
    void TellHost(int32_t tag, int flag);
    bool ReadBoolean(int input);
    int ReadInt(int input);
    void SendNew(int32_t id, const HostVoiceValues& values, int layer);
    void SendAttackOrUpdate(bool attack, int32_t id, const HostVoiceValues& values, int layer,
                            int velocity);
    void SendRelease(int32_t id);
    static bool Contains(const std::vector<int32_t>& ids, int32_t id);
    static void Erase(std::vector<int32_t>& ids, int32_t id);

    HostVoiceSlots<FPVoiceRecord> m_records;
    std::vector<int32_t> m_active; // the front is the first to be stolen
    std::vector<int32_t> m_stolen; // taken from the back
    std::vector<int32_t> m_scratch;
    IHostVoiceHandler* m_handler = nullptr;
    VoiceManager m_manager{this};

private:
    void RegisterWithEngine(bool lock);
    // Blocks still running this component's voices forget it.
    void ForgetVoiceBlocks();
};
