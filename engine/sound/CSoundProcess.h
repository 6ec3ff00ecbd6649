#pragma once
// CSoundProcess: the run-time state compiled stream code works on. It owns one
// zero-filled data block aligned to 16 bytes; the first kEngineAreaSize bytes are the
// engine's (the voice lanes, the sample position the per-sample loop writes, the
// registers the code's prologue saves, the probe record), component slots follow. Four
// voice lanes carry the note values the voice components give and the envelopes that
// decide when a released voice has ended.
//
// The main output makes one process per recompilation; poly voice components make one
// per block of four voices. A voice block joins the engine's list of active processes
// when a lane is activated and disposes of itself (it must be made with new, or be
// handed a recycler) at the end of a block once all four lanes are free again.
//
// Threads: the lane operations and the end-of-block step run on the audio thread under
// the engine lock that rendering holds; ActivateVoiceSlot, ReleaseAll and Dispose take
// the (recursive) lock themselves.
#include "engine/protocol/ProtocolTypes.h"

#include <array>
#include <memory>
#include <vector>

// The two variables of one envelope inside a data block: its stage (1.0 starts the
// attack, 4.0 is the release, 4.5 and above is finished) and its fast-release flag.
struct CReleaseAddress {
    float* stage = nullptr;
    float* fastRelease = nullptr; // may be null
};

class CSoundProcess {
public:
    // Takes back a disposed process instead of its deletion (a pool of voice blocks
    // reused on the audio thread). Recycle must not allocate.
    class Recycler {
    public:
        virtual ~Recycler() = default;
        virtual void Recycle(CSoundProcess* process) = 0;
    };
    // Hears what its owner keeps track of per lane: a lane freed at the end of a block,
    // a lane's voice id changed. Called under the engine lock; must not allocate. The tag
    // is the owner's name for the process.
    class LaneListener {
    public:
        virtual ~LaneListener() = default;
        virtual void LaneFreed(int tag, int lane) = 0;
        virtual void VoiceIdChanged(int tag, int lane, int oldId, int newId) = 0;
    };

    static constexpr int kLaneCount = 4;
    // Byte offsets of the engine area; each voice field is four 32-bit words, one a lane.
    static constexpr int kZeroVectorOffset = 4096; // 16 bytes of zeros; nothing writes there
    static constexpr int kGateOffset = 4112;      // every bit set while the note is on
    static constexpr int kTriggerOffset = 4128;   // float count of note-ons
    static constexpr int kSamplePosOffset = 4144;
    static constexpr int kFramePosOffset = 4160;  // the sample position the loop writes
    static constexpr int kMaskOffset = 4176;      // every bit set from note-on until free
    static constexpr int kAgeOffset = 4192;       // float age stamp; every bit set when free
    static constexpr int kSavedXmmOffset = 4208;  // xmm6 at 4208, xmm7 at 4224
    static constexpr int kIsPolyOffset = 4240;
    static constexpr int kProbeOffset = 4256;
    static constexpr int kEngineAreaSize = 12528; // component slots start here
    static constexpr int kAlignment = 16;
    static constexpr int kReservedEnvelopes = 16;
    static constexpr int kReservedUsers = 8; // end points and output connectors
    // The process-wide voice counter starts again from 0 above this.
    static constexpr float kVoiceCounterLimit = 16500000.0f;

    // A block of dataSize bytes (at least the engine area, which compiled code always
    // addresses). A null engine makes a process that never joins an engine's list.
    CSoundProcess(CSynth* engine, int dataSize);
    CSoundProcess(const CSoundProcess&) = delete;
    CSoundProcess& operator=(const CSoundProcess&) = delete;
    virtual ~CSoundProcess();

    BYTE* GetData() const { return m_data; }
    int GetDataSize() const { return m_dataSize; }
    CSynth* GetEngine() const { return m_engine; }

    // ---- Voice lanes (a lane outside 0..3 is ignored) ----------------------------------
    void NoteOn(int lane, int note, int velocity, int intValue, float value1, float value2);
    void SetVoiceSlot(int lane, int note, int velocity, int intValue, float value1,
                      float value2);
    void ActivateVoiceSlot(int lane, bool joinEngine);
    void ReleaseVoiceSlot(int lane);
    void FinishIdleEnvelopes(int lane);
    // The first free lane, else -1.
    int FindFreeVoiceSlot() const;
    // The first lane with the voice id, else -1.
    int FindVoiceSlot(int voiceId) const;
    void SetVoiceId(int lane, int voiceId);
    int GetVoiceId(int lane) const;
    bool IsLaneActive(int lane) const;
    bool IsLaneFree(int lane) const;
    int GetNote(int lane) const;
    int GetReleasedNote(int lane) const;
    int GetVelocity(int lane) const;
    float GetValue1(int lane) const;
    float GetValue2(int lane) const;
    float GetValue3(int lane) const;
    void SetVoiceOwner(CInst* owner) { m_voiceOwner = owner; }
    CInst* GetVoiceOwner() const { return m_voiceOwner; }

    // ---- Envelopes -----------------------------------------------------------------
    // Ignored while envelope registration is disabled. Each lane's lists have room for
    // kReservedEnvelopes records from construction on and keep it when cleared, so
    // registering a lane's envelopes on the audio thread allocates nothing.
    void AddReleaseAddress(float* stage, int lane, bool ending, float* fastRelease);
    void SetEnvelopesEnabled(bool enabled) { m_envelopesEnabled = enabled; }
    int GetEnvelopeCount(int lane, bool ending) const;
    // Forgets every registered envelope of every lane (their code was rebuilt).
    void DropEnvelopes();

    // ---- Users of the process ----------------------------------------------------------
    // Appends unless present; the entry's index.
    int AddEndPoint(CInst* component);
    // A user that goes away before the process: it hears nothing more of it.
    void RemoveEndPoint(CInst* component);
    // An output connector that wrote a constant slot into this block.
    void AddOutput(CConnectorOut* output);

    // ---- Ending -------------------------------------------------------------------------
    // Frees the released lanes whose ending envelopes have finished. A process whose
    // lanes carried voices and are now all free disposes of itself: true then, and the
    // process is gone. A process that never carried a voice (the main process) stays.
    bool EndOfBlockStep();
    // Before the code is rebuilt: leaves the engine's active list, tells every end point
    // but `except` and every output connector that the process goes away, and drops the
    // envelopes.
    void ReleaseAll(CInst* except);
    // ReleaseAll, then the voice owner hears of every lane's voice ending; deletes the
    // process.
    void Dispose(CInst* except);
    // The process goes away: Dispose with no exception.
    void Release() { Dispose(nullptr); }
    // Dispose hands the process to the recycler instead of deleting it (null: delete).
    void SetRecycler(Recycler* recycler) { m_recycler = recycler; }
    // Null stops the reports; a reuse clears it.
    void SetLaneListener(LaneListener* listener, int tag)
    {
        m_laneListener = listener;
        m_laneTag = tag;
    }
    LaneListener* GetLaneListener() const { return m_laneListener; }
    int GetLaneTag() const { return m_laneTag; }
    // Back to the state of a process just made, its data block zeroed; keeps the room
    // of its lists, so it allocates nothing.
    void ResetForReuse();

    // The process-wide voice counter (the last age stamp given).
    static float GetVoiceCounter();
    static void SetVoiceCounter(float value);

private:
    using Envelopes = std::vector<CReleaseAddress>;

    static bool ValidLane(int lane) { return lane >= 0 && lane < kLaneCount; }
    void SetLaneWord(int offset, int lane, uint32_t bits);
    void SetLaneFloat(int offset, int lane, float value);
    float GetLaneFloat(int offset, int lane) const;
    void StoreValues(int lane, int note, int velocity, int intValue, float value1, float value2);
    void MarkLaneOn(int lane);
    void StampAge(int lane);
    void SetStages(int lane, float value);
    template <class F> void ForEachEnvelope(int lane, F f);
    bool LaneFinished(int lane);
    void FreeLane(int lane);
    void LeaveAndForget(CInst* except);
    void InitLaneWords();
    void StoreVoiceId(int lane, int32_t voiceId);

    std::array<int16_t, kLaneCount> m_notes{1, 1, 1, 1};
    std::array<int16_t, kLaneCount> m_releasedNotes{};
    std::array<int32_t, kLaneCount> m_voiceIds{};
    std::array<int16_t, kLaneCount> m_velocities{100, 100, 100, 100};
    std::array<float, kLaneCount> m_values1{};
    std::array<float, kLaneCount> m_values2{};
    std::array<float, kLaneCount> m_values3{};
    std::array<bool, kLaneCount> m_active{};
    std::array<bool, kLaneCount> m_free{true, true, true, true};
    std::array<Envelopes, kLaneCount> m_endingEnvelopes;
    std::array<Envelopes, kLaneCount> m_otherEnvelopes;
    CInst* m_voiceOwner = nullptr;
    Recycler* m_recycler = nullptr;
    LaneListener* m_laneListener = nullptr;
    int m_laneTag = -1;
    CSynth* m_engine;
    std::vector<BYTE> m_rawData;
    BYTE* m_data = nullptr;
    std::vector<CInst*> m_endPoints;
    std::vector<CConnectorOut*> m_outputs;
    int m_dataSize;
    bool m_envelopesEnabled = true;
    bool m_carriedVoices = false;
};
