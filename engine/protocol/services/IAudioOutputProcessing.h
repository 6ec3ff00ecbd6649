#pragma once
// IAudioOutputProcessing: the part of an audio output end point that turns everything
// upstream of it into running audio. An output component carries it beside its CInst
// base. It owns the end point's sound process (the data block the code runs on) and two
// code buffers, the init code and the per-sample process code, built from the code of
// the upstream stream components; it runs the init code once and then, for every sample,
// the process code followed by the component's own WriteOutputSample. Outside the editor
// a component whose samples are plain copies gives a plan of them instead, and a run of
// samples then enters the code once and writes them without a call a sample: the compile
// keeps, beside the process code, the same code written as a run (SampleRunCode.h), and
// where every piece of it carries nothing from one sample to the next, a run of passes
// of four consecutive samples, one a lane, which takes a run's whole groups of four;
// where the code of such a pass can be seen through, also a run of pair passes
// (SamplePairCode.h), two four-sample passes side by side, which takes a run's whole
// groups of eight first.
//
// Calling order: Recompile (sizes the data block, makes the sound process, compiles,
// binds and initialises), then ProcessSamples for every block while IsCompiled holds.
// Compile with RunInitCode rebuilds the code on the same data block; BindInputs with
// RunInitCode resets the DSP state.
//
// Locks: Recompile, Compile, BindInputs and RunInitCode run under the engine lock their
// callers hold; ProcessSamples takes it (recursively) for the whole run of samples.
//
// Code that does not fit its buffer is never run: the end point stays uncompiled (and so
// silent) and keeps a report, which ReportCodeOverflow shows once the caller has released
// the engine lock. A fault inside compiled code in the editor (run mode 0) is recorded
// process-wide and stops every compiled code from then on; in the other run modes only
// the faulting end point stops: it is uncompiled, and so silent, until it compiles again.
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/asm/run/SamplePairCode.h"
#include "codegen/asm/run/SampleRunCode.h"
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CString.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CExecutableBuffer;
struct CodeBuffer;
struct CodeFormSplice;

// Where a run of samples puts each channel: lane 0 of a channel's source is stored in
// (or, with `add`, added to) its destination, which moves on by `stride` floats a sample.
// Every source is a whole stream slot of four lanes: a run of four-sample passes stores
// all four as four consecutive samples.
struct OutputRunPlan {
    static constexpr int kMaxChannels = 32;
    // False when the plan is full.
    bool AddChannel(const float* source, float* dest)
    {
        if (count == kMaxChannels)
            return false;
        channels[count++] = CompiledRunChannel{source, dest};
        return true;
    }

    std::array<CompiledRunChannel, kMaxChannels> channels{};
    int count = 0;
    int stride = 1;
    bool add = false;
};

class IAudioOutputProcessing {
public:
    // Byte offsets of the data block's engine area that the loop writes.
    static constexpr int kEngineAreaSize = 12528;
    static constexpr int kSamplePositionOffset = 4160; // float32, before every sample
    static constexpr int kVoiceSlotIdOffset = 4176;    // four int32, -1 for a free slot
    // The sample counter drops by this once it exceeds it, between runs only.
    static constexpr int32_t kSampleCounterWrap = 1000000000;
    // String resources of the reports of code that did not fit.
    static constexpr unsigned kProcessCodeTooLarge = 19230;
    static constexpr unsigned kInitCodeTooLarge = 19231;

    IAudioOutputProcessing();
    IAudioOutputProcessing(const IAudioOutputProcessing&) = delete;
    IAudioOutputProcessing& operator=(const IAudioOutputProcessing&) = delete;
    // Frees what ReleaseCode has not; components call ReleaseCode themselves, under the
    // engine lock, while their engine is still whole.
    virtual ~IAudioOutputProcessing();

    virtual CInst* GetInst() = 0;
    // Releases the old sound process and makes one of dataSize bytes for the engine
    // (none without an engine); the main-sound-process listeners hear of it.
    virtual CSoundProcess* CreateSoundProcess(int dataSize);
    virtual CSoundProcess* GetSoundProcess() { return m_soundProcess; }
    // Marks the four voice slots free in the data block; returns the sound process.
    virtual CSoundProcess* ResetOutputState();
    virtual bool IsCompiled() { return m_compiled; }
    virtual void Compile(CallId id);
    virtual void Recompile();
    virtual void BindInputs(CallId id);
    virtual int32_t GetSampleCounter() { return m_sampleCounter; }
    virtual void RunInitCode();
    // Runs count samples from index first: each the process code, then WriteOutputSample.
    virtual void ProcessSamples(int first, int count, int channelCount);
    // Writes (or adds) the current sample of every channel.
    virtual void WriteOutputSample(int index, int channelCount) = 0;
    // Where the samples [first, first + count) go when WriteOutputSample would only copy
    // (or add) values: true with the plan filled in, and the loop then writes them itself
    // without a call a sample. False (the default) keeps WriteOutputSample.
    virtual bool PlanOutputRun(int /*first*/, int /*count*/, int /*channelCount*/, OutputRunPlan&)
    {
        return false;
    }

    // Frees the sound process (through the engine unless it is closing) and both codes.
    void ReleaseCode();

    // The string resource of code that did not fit at the last compile, 0 when all fit.
    unsigned GetPendingCodeReport() const { return m_pendingReport; }
    // Shows and clears that report. Call without the engine lock held.
    void ReportCodeOverflow();

    // What the output end points show of their code: "in<i>=<offset>" for every input
    // (the data offset of what feeds it, asked with id), then the init and the per-sample
    // code, each at most maxLines instructions. Takes the engine lock for the code.
    CString GetCodeListing(CallId id, int maxLines);

    // The code buffers' contents, for listings and tests; null before a compile.
    const CExecutableBuffer* GetProcessCode() const { return m_processCode.get(); }
    const CExecutableBuffer* GetInitCode() const { return m_initCode.get(); }
    // Whether the last compile found that the process code carries nothing from one
    // sample to the next and wrote it as a run of four-sample passes, which outside the
    // editor take the runs of samples a plan writes, four samples at a time.
    bool IsFourSamplesPerPass() const { return m_fourSamplesPerPass; }
    // Whether compiles may write four-sample passes (the default); false keeps every pass
    // at one sample, so that both forms of the same code can be compared. Takes effect at
    // the next compile.
    void AllowFourSamplePasses(bool allowed) { m_fourSamplePassesAllowed = allowed; }
    // Whether the last compile also wrote the four-sample passes as pairs run side by side
    // (SamplePairCode.h), which take a run's whole groups of eight.
    bool RunsPairPasses() const { return m_pairRunCode != nullptr; }

protected:
    CSynth* GetEngine();

private:
    // Builds one code buffer from the given sections; false when it did not fit or no
    // memory was to be had (the buffer is then dropped).
    bool BuildCode(CallId id, std::unique_ptr<CExecutableBuffer>& code, uint32_t& length,
                   const int* sections, int sectionCount, SampleRunBody& body,
                   std::vector<CodeFormSplice>* splices);
    // Writes the process code again as a run of samples, outside the editor on x86-64;
    // without one (no memory to be had) every sample is a call of the process code.
    void BuildRunCode(const SampleRunBody& body);
    // Where the body carries nothing, writes it again with every piece's four-sample form
    // in its place, as a run of four-sample passes; without one every pass is a sample.
    void BuildGroupRunCode(const SampleRunBody& body, const std::vector<CodeFormSplice>& splices);
    // Where the four-sample body can be paired, writes it again as a run of pair passes
    // and makes the early group's copy of the data block; without one passes go singly.
    void BuildPairRunCode(const SampleRunBody& body, const std::vector<CodeFormSplice>& splices);
    // The plan's channels for a run of pair passes, each twice (CompiledSampleRun);
    // false where a source is partly a slot the early group keeps in its copy.
    bool PlanPairChannels(const OutputRunPlan& plan, std::span<CompiledRunChannel> out) const;
    // Runs `run` from its `done` to its `count` under the fault recovery; false after a
    // fault, which OnCodeFault has then heard of.
    bool RunSamplesGuarded(CompiledSampleRun& run);
    // Runs the code under the fault recovery; false after a fault.
    bool RunGuarded(const CExecutableBuffer& code);
    // The run outside the editor when the component has a plan for it: the code entered
    // once for all its samples. False, having run nothing, without a plan.
    bool RunPlannedSamples(int first, int count, int channelCount, bool playing);
    void OnCodeFault(const void* codeStart, int32_t codeSize, const void* faultAddress);

    CSoundProcess* m_soundProcess = nullptr;
    std::unique_ptr<CExecutableBuffer> m_processCode;
    std::unique_ptr<CExecutableBuffer> m_initCode;
    std::unique_ptr<CExecutableBuffer> m_runCode; // the process code as a run, or null
    SampleRunLayout m_runLayout;
    // The process code as a run of four-sample passes, or null.
    std::unique_ptr<CExecutableBuffer> m_groupRunCode;
    // The four-sample passes as pairs, or null; the early group's copy of the data block
    // (aligned as the data block is), the ranges the body writes and those seeded from
    // the data block before every run.
    std::unique_ptr<CExecutableBuffer> m_pairRunCode;
    std::unique_ptr<BYTE[]> m_pairCopyStorage;
    BYTE* m_pairCopy = nullptr;
    std::vector<DataRange> m_pairWritten;
    std::vector<DataRange> m_pairSeeded;
    bool m_fourSamplesPerPass = false;
    bool m_fourSamplePassesAllowed = true;
    uint32_t m_processCodeLength = 0;
    uint32_t m_initCodeLength = 0;
    int32_t m_sampleCounter = 0;
    bool m_compiled = false;
    // Written by a compile under the engine lock, taken by the report after the lock is
    // released, possibly while another thread compiles: taken whole, shown once.
    std::atomic<unsigned> m_pendingReport{0};
};
