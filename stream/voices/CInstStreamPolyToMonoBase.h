#pragma once
// CInstStreamPolyToMonoBase: the poly end points that turn a poly section into one mono
// (or packed Mono4) value. Everything upstream of the poly input is compiled once more
// into section code of the component's own, which runs on the data block of one voice
// block (four voices, one a lane). The component's mono code, placed once in the main
// process code, walks the voice table every sample, calls the section code for each
// block and combines the blocks' masked results; the variants differ only in the
// combination (sum, hop, maximum, minimum, selective) and their extra input.
//
// Every voice block of an engine has one layout: the sizing walk of all poly end points
// shares one running offset from 12528 on, so one block carries the state of every
// section of its voices.
//
// Bounds: the voice table holds kMaxVoiceBlocks blocks (a block that does not fit is
// refused and its voices end); section code is checked for room before each copy and a
// section that does not fit becomes a bare return, reported once the engine lock is free.
//
// Threads: every operation runs under the engine lock, which the audio thread holds
// while the main code and the section code run.
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/image/CVarFeed.h"
#include "engine/protocol/CInst.h"
#include "engine/sound/PolySectionRecord.h"
#include "engine/protocol/IPolyStreamEndPoint.h"

#include <array>
#include <memory>
#include <vector>

class CExecutableBuffer;
class IEngineServices;

// The process-wide note frequency table: 128 frequencies in Hz, note 69 = 440.
const float* GetNoteFrequencyTable();

class CInstStreamPolyToMonoBase : public CInst, public IPolyStreamEndPoint {
public:
    static constexpr int kMaxVoiceBlocks = 1000;
    static constexpr int kSectionStart = 12528;
    static constexpr unsigned kSectionCodeTooLarge = 19228;
    static constexpr unsigned kSectionInitCodeTooLarge = 19227;

    CInstStreamPolyToMonoBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                              int16_t y);
    ~CInstStreamPolyToMonoBase() override;

    // ---- IPolyStreamEndPoint ------------------------------------------------------------
    bool SetVoiceSource(IPolyStreamStartPoint* start) override;
    bool HasActiveConsumer() override;
    void PolyStreamEndPointCompileAndInit(CallId id, BYTE* mainData) override;
    void CompilePolySection(CallId id, BYTE* mainData) override;
    void InitPolySection(CallId id, bool reset) override;
    int RequestDataSize(CallId id, int* runningOffset) override;
    int GetDataSize() override { return m_dataSize; }
    void StartVoiceLane(CallId id, CSoundProcess* block, int lane) override;
    void InitVoiceLane(CallId id, CSoundProcess* block, int lane) override;
    void InitVoiceBlock(CallId id, CSoundProcess* block) override;
    void UpdateVoiceLane(CallId id, CSoundProcess* block, int lane) override;
    bool AddVoiceBlock(CSoundProcess* block) override;
    void ReinitBusyLanes(CallId id) override;
    void ForwardToSection(BYTE* templateData) override;

    // ---- CInst ---------------------------------------------------------------------------
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void OnAttach() override;
    void SoundProcessEnded(CSoundProcess* block) override;
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_GetOffset(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_ReLink(CallId id, int16_t input) override;
    void L2R_OffsetChange(CallId id, CInst* source, int16_t input) override;
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t input) override;
    bool L2R_StreamIsActive(CallId id, int16_t input) override;

    // Whether the summing variants run their loop as machine code (on unless switched
    // off, to compare with the assembler form); returns the previous setting.
    static bool SetSumLoopMachineCode(bool enabled);
    // Whether that loop runs two voice blocks a call where the section has a pair form
    // (on unless switched off, to compare with one a call); returns the previous setting.
    static bool SetVoicePairs(bool enabled);
    // Whether the section compiled last has a pair form.
    bool HasVoicePairs() const { return m_pairEntry != nullptr; }

    // ---- Queries -------------------------------------------------------------------------
    int GetVoiceBlockCount() const { return m_blockCount; }
    const std::vector<CSoundProcess*>& GetVoiceBlocks() const { return m_blocks; }
    // Whether the section's voices initialise this variable (it lives in the voice blocks).
    bool HoldsVariable(const CVar* var) const;
    IPolyStreamStartPoint* GetVoiceSource() const { return m_voiceSource; }
    bool IsSectionCompiled() const { return m_compiled; }
    // Shows that a section did not fit (the window path calls it, outside the engine
    // lock); nothing when none is pending.
    void ReportSectionOverflow();

protected:
    // The variant's code key and text; called from the constructor of the variant.
    void UseMonoCode(const char* key, const char* text);
    CCodeImage* GetMonoImage() const { return m_monoImage.get(); }
    virtual void BindExtraInputs(CallId) {}
    virtual void BindHopMask(CCodeImage&) {}
    // The summing variants run the loop of VoiceLoopCode.h in place of their text where
    // the target has it: `combineLanes` false for a packed output, `hopMask` the hop
    // variant's mask (null for none).
    void UseSumLoop(bool combineLanes, const int32_t* hopMask);
    // The selective variant forwards the main walks through its mono input first.
    virtual bool ForwardsThroughSecondInput() const { return false; }
    void RebuildVoiceBlockTable();

private:
    class VarOwner : public IVarOwner {
    public:
        explicit VarOwner(CInst* component) : m_component(component) {}
        uint32_t NextTriggerId() override { return m_component->NextTriggerId(); }

    private:
        CInst* m_component;
    };

    bool CodeMayRun() const;
    // Appends the summing loop of VoiceLoopCode.h; false where the target has none.
    bool AppendSumLoop(CodeBuffer* buffer, int* codeLength) const;
    bool RunSectionCode(const CExecutableBuffer* code, BYTE* data);
    // `body` (where given) gets where the body lies between the section's head and tail.
    bool BuildSectionCode(CallId id, BYTE* mainData, std::unique_ptr<CExecutableBuffer>& code,
                          const int* sections, int sectionCount, int* body = nullptr);
    // The pair form of the section just built, whose body lies at [body[0], body[1]).
    void BuildPairCode(const int* body);
    void WriteLaneValues(CSoundProcess* block, int lane);
    void WriteStartSample(CSoundProcess* block);
    void BuildLaneLayout();
    void CopyLaneColumn(BYTE* to, const BYTE* from, int lane) const;

    IEngineServices* m_engine;
    std::unique_ptr<PolySectionRecord> m_record;
    bool m_compiled = false;
    std::vector<CSoundProcess*> m_blocks;
    int m_dataSize = kSectionStart;
    std::unique_ptr<CCodeImage> m_monoImage;
    std::unique_ptr<CExecutableBuffer> m_sectionCode;
    std::unique_ptr<CExecutableBuffer> m_sectionInitCode;
    // What the mono code reads through its external symbols: the section code's entry,
    // the voice table and its count.
    const BYTE* m_sectionEntry = nullptr;
    // The summing loop's pair form of the section (VoicePairCode.h), null for none.
    std::unique_ptr<CExecutableBuffer> m_pairCode;
    const BYTE* m_pairEntry = nullptr;
    std::array<BYTE*, kMaxVoiceBlocks> m_voiceData{};
    int32_t m_blockCount = 0;
    int m_monoOutputOffset = 0;
    struct SumLoop {
        bool used = false;
        bool combineLanes = true;
        const int32_t* hopMask = nullptr;
    } m_sumLoop;
    CallId m_offsetsId = CallId(-1);
    CallId m_initDataId = CallId(-1);
    CallId m_offsetChangeId = CallId(-1);
    CallId m_compileId = CallId(-1);
    CallId m_activeQueryId = CallId(-1);
    bool m_activeAnswer = false;
    IPolyStreamStartPoint* m_voiceSource = nullptr;
    unsigned m_pendingReport = 0;
    // Per 16-byte row of the voice-block layout: 0 a float row (4 bytes a lane), 1 the
    // first and 2 the second row of a double value (8 bytes a lane across both rows), 3 a
    // row of one value for the whole block, which no lane owns.
    std::vector<uint8_t> m_rowKinds;
    // Runs [first, end) of rows other than block rows: what a starting lane copies.
    struct LaneRun {
        size_t first;
        size_t end;
    };
    std::vector<LaneRun> m_laneRuns;
    // Lane initialisation works on this copy of a block, made once per compilation.
    std::vector<BYTE> m_laneScratch;
    BYTE* m_laneScratchData = nullptr;
    VarOwner m_varOwner{this};
};
