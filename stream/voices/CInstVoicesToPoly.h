#pragma once
// CInstVoicesToPoly (type 366): the start point of a poly section. It receives voice
// events on its Voices input and keeps the voices in voice blocks of four lanes, which
// the poly end points downstream run. A block is made when every lane is taken; its
// lanes are numbered 4 x block number + lane, the block number being the smallest
// multiple of four no other block uses. A block leaves when its lanes are all free.
// A new voice takes the first free lane of the oldest block that has one.
//
// Outputs: 0 frequency, 1 note, 2 velocity / 127, 3 gate, 4 trigger count, 5 layer,
// 6 host value, 7 lane number, 8 global id. 3, 4 and 8 are the voice block's own fields.
//
// Voice blocks come from a pool made at compile time: as many as the source's voice limit
// needs, or, with no limit, as many as have ever sounded at once (a few at first). A note
// on the audio thread that finds the pool used up is not started (its manager hears of its
// end); the pool grows on the window path once it runs low, so the blocks, which carry the
// delay lines' rings, hold the voices that really sound and no more.
//
// Starting and releasing a voice cost a constant (a log at most) whatever the number of
// blocks: the free block numbers, the blocks with a free lane and the lanes of each voice
// id are kept in tables made at construction, which the blocks keep up to date.
//
// Threads: voice events run under the engine lock (taken here for a new voice).
#include "engine/protocol/CInst.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "stream/voices/CVoiceBlockPool.h"
#include "stream/voices/VoiceBlockNumbers.h"
#include "stream/voices/VoiceBlockQueue.h"
#include "stream/voices/VoiceIdIndex.h"

#include <array>
#include <cstdint>

#include <memory>
#include <vector>

class CTimedEventBase;
class IPolyStreamEndPoint;

class CInstVoicesToPoly : public CInst,
                          public IPolyStreamStartPoint,
                          private CSoundProcess::LaneListener {
public:
    static constexpr int kTypeId = 366;
    static constexpr int kOutputCount = 9;

    CInstVoicesToPoly(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstVoicesToPoly() override;

    // ---- IPolyStreamStartPoint ------------------------------------------------------------
    void OnPolyStreamsCompiled(CallId id) override;
    void OnPolyStreamsRelinked(CallId id) override;
    void ReleaseVoices() override;
    void SetVoiceFloat(int dataOffset, float value) override;
    bool OwnsVoiceBlock(CSoundProcess* block) override;
    bool ReserveVoiceMemory(int extraBytes) override;

    // ---- CInst ------------------------------------------------------------------------------
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void SoundProcessEnded(CSoundProcess* block) override;
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    int R2L_GetOffset(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_VoiceNew(CallId id, int voiceId, int note, int velocity, int layer,
                      VoiceManager* manager, int16_t input) override;
    void L2R_VoiceAttack(CallId id, int voiceId, int note, int velocity, int layer,
                         int16_t input) override;
    void L2R_VoiceUpdate(CallId id, int voiceId, int note, int velocity, int layer,
                         int16_t input) override;
    void L2R_VoiceRelease(CallId id, int voiceId, int note, int velocity, int layer,
                          int16_t input) override;
    void L2R_PolyVoiceNew(CallId id, int voiceId, float pitch, int hostValueBits, int layer,
                          int velocity, VoiceManager* manager) override;
    void L2R_PolyVoiceRelease(CallId id, int voiceId) override;
    void L2R_PolyVoiceAttack(CallId id, int voiceId, float pitch, int hostValueBits, int layer,
                             int velocity) override;
    void L2R_PolyVoiceUpdate(CallId id, int voiceId, float pitch, int hostValueBits, int layer,
                             int velocity) override;

    // ---- Queries ----------------------------------------------------------------------------
    // The lane number of a lane of one of the blocks (4 x block number + lane), else 0.
    float GetLaneNumber(const CSoundProcess* block, int lane) const;
    int GetBlockCount() const { return int(m_blocks.size()); }
    CSoundProcess* GetBlock(int index) const { return m_blocks[size_t(index)].block; }
    const std::vector<IPolyStreamEndPoint*>& GetEndPoints() const { return m_endPoints; }
    CVoiceBlockPool& GetPool() { return m_pool; }
    // The blocks the pool keeps for this layout.
    int GetPreparedBlocks() const { return m_preparedBlocks; }

    // Window path: the pool grows for the voices that sound now, and some more.
    void GrowPool();

    // Blocks kept without a voice limit before any has sounded.
    static constexpr int kStartBlocks = 8;

private:
    // Live blocks at most: the voice table's bound and the one a refused voice makes.
    static constexpr int kSlots = 1024;

    struct Block {
        CSoundProcess* block;
        int firstLane;
        uint64_t age; // creation count: the list is in this order
    };
    struct NewVoice {
        int voiceId;
        int note;
        int velocity;
        int layer;
        float pitch;
        float hostValue;
        bool host;
    };

    // Where a new voice went; no block when it was not placed.
    struct Placed {
        CSoundProcess* block = nullptr;
        int lane = 0;
    };

    void CollectEndPoints(CallId id);
    // A block from the pool; on the audio thread, null when none is free.
    CSoundProcess* TakeBlock(int dataSize);
    void AskForGrowth();
    void ReportShortMemory(int blocks, int dataSize);
    void RebuildTemplate();
    int BlocksForVoiceLimit();
    // The voice limit of the MIDI to voices component feeding the source, else kNoLimit.
    int SourceVoiceLimit();
    Placed StartVoice(CallId id, const NewVoice& voice, CInst* manager);
    void StoreVoice(CSoundProcess* block, int lane, const NewVoice& voice);
    template <class F> void ForEachVoice(int voiceId, F f);
    Block* FindBlock(const CSoundProcess* block);
    const Block* FindBlock(const CSoundProcess* block) const;
    Block* BlockInSlot(int slot);
    // Takes a number and a slot for a block just taken from the pool.
    void AddBlock(CSoundProcess* block);
    // The block leaves every table and the list.
    void ForgetBlock(int slot);
    void LaneFreed(int tag, int lane) override;
    void VoiceIdChanged(int tag, int lane, int oldId, int newId) override;

    CSynth* m_engine;
    CVoiceBlockPool m_pool; // every voice block; a note takes one, an ended block returns

    std::vector<Block> m_blocks; // in creation order
    std::array<CSoundProcess*, kSlots> m_slotBlocks{};
    std::array<uint64_t, kSlots> m_slotAges{};
    uint64_t m_nextAge = 0;
    VoiceBlockNumbers m_numbers{kSlots};
    VoiceBlockQueue m_withFreeLane{kSlots};
    VoiceIdIndex m_lanesOfId{kSlots * CSoundProcess::kLaneCount};
    std::vector<IPolyStreamEndPoint*> m_endPoints;
    std::vector<BYTE> m_template;
    BYTE* m_templateData = nullptr;
    int m_templateSize = 0;
    CallId m_rebuildId = CallId(-1);
    CallId m_offsetsId = CallId(-1);
    std::vector<int> m_outOffsets;
    int m_blockSize = 0;      // data size of the blocks of this layout
    int m_preparedBlocks = 0; // blocks the pool keeps for it
    int m_mostBlocks = 0;     // the most blocks that sounded at once
    std::unique_ptr<CTimedEventBase> m_growthEvent; // made ahead, posted from any thread
};
