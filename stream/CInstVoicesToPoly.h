#pragma once
// CInstVoicesToPoly (type 366): the start point of a poly section. It receives voice
// events on its Voices input and keeps the voices in voice blocks of four lanes, which
// the poly end points downstream run. A block is made when every lane is taken; its
// lanes are numbered 4 x block number + lane, the block number being the smallest
// multiple of four no other block uses. A block leaves when its lanes are all free.
//
// Outputs: 0 frequency, 1 note, 2 velocity / 127, 3 gate, 4 trigger count, 5 layer,
// 6 host value, 7 lane number, 8 global id. 3, 4 and 8 are the voice block's own fields.
//
// Threads: voice events run under the engine lock (taken here for a new voice).
#include "engine/protocol/CInst.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "stream/CVoiceBlockPool.h"

#include <memory>
#include <vector>

class IPolyStreamEndPoint;

class CInstVoicesToPoly : public CInst, public IPolyStreamStartPoint {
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

private:
    struct Block {
        CSoundProcess* block;
        int firstLane;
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
    void RebuildTemplate();
    int BlocksForVoiceLimit();
    Placed StartVoice(CallId id, const NewVoice& voice, CInst* manager);
    void StoreVoice(CSoundProcess* block, int lane, const NewVoice& voice);
    int NextBlockNumber() const;
    template <class F> void ForEachVoice(int voiceId, F f);
    Block* FindBlock(const CSoundProcess* block);
    const Block* FindBlock(const CSoundProcess* block) const;

    CSynth* m_engine;
    CVoiceBlockPool m_pool; // every voice block; a note takes one, an ended block returns

    std::vector<Block> m_blocks;
    std::vector<IPolyStreamEndPoint*> m_endPoints;
    std::vector<BYTE> m_template;
    BYTE* m_templateData = nullptr;
    int m_templateSize = 0;
    CallId m_rebuildId = CallId(-1);
    CallId m_offsetsId = CallId(-1);
    std::vector<int> m_outOffsets;
};
