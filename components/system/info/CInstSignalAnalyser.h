#pragma once
// CInstSignalAnalyser: measures a poly section outside the audio path. A trigger on input
// 2 compiles the stream code upstream of the poly input (0) into two code buffers of its
// own, runs it for input 1's number of samples (1 below 2, at most kMaxSamples) on a
// private sound process under the engine lock, and fires output 0 with the value of the
// first lane at every sample and output 2 with the processor cycles each sample took;
// output 1 gives a listing of the compiled code (empty until compiled). It takes no part
// in voices nor in the host's audio.
//
// Bounds: code is never written past a buffer's kCodeCapacity bytes, and code that did not
// fit is not run; code above kLargeCode bytes is reported once per section in a message
// box, shown on the window path after the engine lock is released. Compiled code runs
// under the fault filter in every run mode, and a fault ends the analysis.
#include "engine/protocol/CInst.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/IPolyStreamEndPoint.h"

#include <atomic>
#include <memory>
#include <vector>

class CExecutableBuffer;

class CInstSignalAnalyser : public CInst, public IPolyStreamEndPoint {
public:
    static constexpr int kCodeCapacity = 120000;
    static constexpr int kLargeCode = 90000;
    static constexpr int kMaxSamples = 1 << 20;
    static constexpr int kDataStart = 12528;

    CInstSignalAnalyser(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstSignalAnalyser() override;

    // ---- IPolyStreamEndPoint: the analysis alone, never a voice ----------------------------
    bool SkipsVoiceBlocks() override { return true; }
    bool SetVoiceSource(IPolyStreamStartPoint*) override { return false; }
    bool HasActiveConsumer() override { return false; }
    void PolyStreamEndPointCompileAndInit(CallId id, BYTE* data) override;
    void CompilePolySection(CallId, BYTE*) override {}
    void InitPolySection(CallId, bool) override {}
    int RequestDataSize(CallId, int* runningOffset) override { return runningOffset ? *runningOffset : 0; }
    int GetDataSize() override { return 0; }
    void StartVoiceLane(CallId, CSoundProcess*, int) override {}
    void InitVoiceLane(CallId, CSoundProcess*, int) override {}
    void InitVoiceBlock(CallId, CSoundProcess*) override {}
    void UpdateVoiceLane(CallId, CSoundProcess*, int) override {}
    bool AddVoiceBlock(CSoundProcess*) override { return false; }
    void ReinitBusyLanes(CallId) override {}
    void ForwardToSection(BYTE*) override {}

    // ---- CInst ----------------------------------------------------------------------------
    void OnAttach() override;
    void OnRemove() override;
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t input) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;

    bool IsCompiled() const { return m_compiled; }
    int GetSampleCount() const { return m_samples; }
    // The bytes compiled into the process code by the last analysis.
    int GetProcessCodeSize() const { return m_processSize; }
    // The window path, outside the engine lock: the pending reports of large code.
    void ReportLargeCode();

private:
    bool BuildCode(CallId id, BYTE* data, CExecutableBuffer& code, const int* stages, int stageCount, int& size);
    bool RunCode(const CExecutableBuffer& code, int32_t sample, BYTE* data);
    void RunAnalysis();
    // Under the engine lock: the process goes, and the outputs that wrote into it forget it.
    void ReleaseProcess();

    std::unique_ptr<CExecutableBuffer> m_processCode;
    std::unique_ptr<CExecutableBuffer> m_initCode;
    // Its own process, which joins no engine list: the audio thread never sees it.
    std::unique_ptr<CSoundProcess> m_process;
    int m_processSize = 0;
    int m_initSize = 0;
    bool m_processRuns = false; // compiled and complete
    bool m_initRuns = false;
    int m_samples = 256;
    bool m_compiled = false;
    std::atomic<int> m_pendingReports{0}; // shown on the window path
    std::vector<float> m_values;
    std::vector<float> m_cycles;
    std::vector<float> m_nextValues; // sized before the engine lock
    std::vector<float> m_nextCycles;
};
