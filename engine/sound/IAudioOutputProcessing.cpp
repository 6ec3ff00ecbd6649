/*
 * Turns the schematic feeding an output end point into machine code and runs that code sample by
 * sample into the host's buffers. Recompile drives the build: it sizes and creates the data block,
 * compiles process and init code against that block's address, binds the inputs and runs the init
 * code once. ProcessSamples then runs the process code under the engine lock, through combined run
 * code where that exists and otherwise one guarded call after another. Sample counter, song
 * position and the compiled flag carry over from block to block, and a fault in compiled code is
 * caught and handed to OnCodeFault.
 */
#include "engine/protocol/services/IAudioOutputProcessing.h"

#include "codegen/asm/text/AsmDisassembler.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CInst.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/ExecutableCode.h"
#include "engine/protocol/services/HostTransport.h"
#include "platform/win/MessageBox.h"
#include "base/RunMode.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr BYTE kReturnInstruction = 0xC3;
constexpr int kSnippetCodeSection = 1;
// Sections are compiled in the order listed, each one across the whole set of inputs before the
// next begins, so reordering them changes the order in which the code runs.
constexpr int kProcessSections[] = {2, 1, 3};
constexpr int kInitSections[] = {0};

// In the editor one recorded fault stops all compiled code; elsewhere code always runs
// until its own end point silences it.
bool CodeMayRun(bool editor)
{
    return !editor || !IsAsmFaultRecorded();
}

// Runs `code` for sample after sample: `next` finishes each sample and answers the next
// sample's counter, or a negative number to stop. Nothing runs unless `start`. The
// entry's saves and control word are paid once per run where the platform allows.
template <class Next>
void RunWhileCodeMayRun(const BYTE* code, BYTE* data, Next&& next, bool start, int32_t counter)
{
    if (!start)
        return;
#if defined(__x86_64__)
    // A lambda without captures converts to a plain function pointer, which is what the called
    // entry needs; the real callable travels as the context and is cast back here.
    auto call = [](void* context) { return (*static_cast<Next*>(context))(); };
    CallCompiledCodeEach(code, data, call, &next, counter);
#else
    for (int64_t c = counter; c >= 0; c = next())
        CallCompiledCode(code, int32_t(c), data);
#endif
}

CString CodeTooLargeText(unsigned resource)
{
    // Any value but the process code's gets the init text, so the caller must sort out 0 (nothing
    // to report) first.
    return resource == IAudioOutputProcessing::kProcessCodeTooLarge
               ? CString("The audio code is larger than the code memory; the output stays silent.")
               : CString("The audio init code is larger than the code memory; the output stays silent.");
}

#if defined(__x86_64__)
// Makes `code` executable with room for `size` bytes, has `write` fill them and seals it;
// false, with no code left, where memory was not to be had.
template <class Write>
bool MakeRunCode(std::unique_ptr<CExecutableBuffer>& code, int size, Write&& write)
{
    int length = 0;
    if (MakeExecutable(code, length, size)) {
        write(code->Data());
        if (code->Seal())
            return true;
    }
    // Reached when the memory could not be made or could not be sealed. Callers need test only the
    // pointer: non-null means complete, sealed code.
    code.reset();
    return false;
}
#endif

} // namespace

IAudioOutputProcessing::IAudioOutputProcessing() = default;

IAudioOutputProcessing::~IAudioOutputProcessing()
{
    // ReleaseCode leaves the pointer null, so after it this deletes nothing.
    delete m_soundProcess;
}

CSynth* IAudioOutputProcessing::GetEngine()
{
    CInst* inst = GetInst();
    return inst ? inst->GetSynth() : nullptr;
}

// Replaces the data block, which makes code compiled against the old one stale: Compile has to
// follow before samples run again. Without an engine no new process is made, and the instance is
// handed null.
CSoundProcess* IAudioOutputProcessing::CreateSoundProcess(int dataSize)
{
    if (CSoundProcess* old = m_soundProcess) {
        // The field is cleared before Release, so nothing that Release sets off can reach the old
        // process through this object.
        m_soundProcess = nullptr;
        old->Release();
    }
    IEngineServices* engine = EngineServicesOf(GetEngine());
    if (engine) {
        m_soundProcess = new CSoundProcess(GetEngine(), dataSize);
        engine->NotifyMainSoundProcessChanged();
    }
    if (CInst* inst = GetInst())
        inst->SetSoundProcess(m_soundProcess);
    return m_soundProcess;
}

// Writes -1 into the four 32-bit lanes that start at kVoiceSlotIdOffset, at byte offsets 0, 4, 8
// and 12 from there. Does nothing and answers null when there is no sound process.
CSoundProcess* IAudioOutputProcessing::ResetOutputState()
{
    if (m_soundProcess) {
        const int32_t freeSlot = -1;
        BYTE* data = m_soundProcess->GetData();
        for (int lane = 0; lane < 4; ++lane)
            std::memcpy(data + kVoiceSlotIdOffset + 4 * lane, &freeSlot, sizeof freeSlot);
    }
    return m_soundProcess;
}

// Builds one function: frame entry, body, frame exit. `body` receives the byte offsets that let
// the run builders reuse its parts: start lies behind the entry, end before the exit, and length
// covers the whole. Needs a sound process and an instance, which Compile checks. On failure `code`
// is null and `length` 0, so incomplete code is never left behind.
bool IAudioOutputProcessing::BuildCode(CallId id, std::unique_ptr<CExecutableBuffer>& code,
                                       uint32_t& length, const int* sections, int sectionCount,
                                       SampleRunBody& body, std::vector<CodeFormSplice>* splices)
{
    // At least one byte, because the return instruction below is written whatever the configured
    // maximum is.
    const int capacity = std::max(GetMaxCodeSize(), 1);
    int size = int(length);
    if (!MakeExecutable(code, size, capacity)) {
        code.reset();
        length = 0;
        return false;
    }
    code->Data()[0] = kReturnInstruction;
    length = uint32_t(size);

    CInst* inst = GetInst();
    IEngineServices* engine = EngineServicesOf(GetEngine());
    CompileTarget target{m_soundProcess->GetData(), m_soundProcess->GetDataSize()};
    CodeBuffer buffer;
    buffer.data = code->Data();
    buffer.capacity = capacity;
    buffer.splices = splices;
    int offset = 0;
    try {
        buffer.AppendSnippet(asFrameEntry, kSnippetCodeSection, &offset);
        body.start = offset;
        // Set after the entry snippet, so that only what the body appends can clear it.
        buffer.carriesNothing = true; // the frame is the end point's own
        // A run of samples loops back to here.
        buffer.ForgetRegisters();
        // Within a section the inputs come first and the engine's stream end points after them;
        // both append at the same running offset.
        for (int s = 0; s < sectionCount; ++s) {
            for (int16_t i = 0; i < inst->GetInputCount(); ++i)
                inst->GetInputConnector(i)->R2L_Compile(id, &target, sections[s], &buffer, &offset);
            if (engine)
                engine->NotifyStreamEndPointsCompiled(id, &target, sections[s], &buffer, &offset);
        }
        // Read before the probe and the exit are appended, so neither influences the answer that
        // BuildGroupRunCode relies on.
        body.carriesNothing = buffer.carriesNothing;
        if (GetRunMode() == kRunModeEditor)
            buffer.AppendSnippet(asValueProbe, kSnippetCodeSection, &offset);
        body.end = offset;
        buffer.AppendSnippet(asFrameExit, kSnippetCodeSection, &offset);
        body.length = offset;
    } catch (...) {
        // A walk that throws leaves incomplete code, which must never run.
        buffer.overflow = true;
    }
    // Overflow, a failed fit to the final size and a failed seal all end alike: no code and length
    // 0. The overflow test comes first, so `offset` is not used after an incomplete walk.
    if (buffer.overflow || !MakeExecutable(code, size, offset) || !code->Seal()) {
        code.reset();
        length = 0;
        return false;
    }
    length = uint32_t(size);
    return true;
}

void IAudioOutputProcessing::Compile(CallId id)
{
    // Cleared before anything else, so each early return below leaves the end point silent. The
    // run forms go too, since they hold copies of the previous body.
    m_compiled = false;
    m_fourSamplesPerPass = false;
    m_runCode.reset();
    m_groupRunCode.reset();
    m_pairRunCode.reset();
    if (!m_soundProcess || !GetInst())
        return;
    SampleRunBody body, initBody;
    std::vector<CodeFormSplice> splices;
    const bool processFits = BuildCode(id, m_processCode, m_processCodeLength, kProcessSections,
                                       int(std::size(kProcessSections)), body, &splices);
    // Built even when the process code failed. If both fail, the report names the process code,
    // and one failure is enough to keep m_compiled false.
    const bool initFits = BuildCode(id, m_initCode, m_initCodeLength, kInitSections,
                                    int(std::size(kInitSections)), initBody, nullptr);
    m_pendingReport = !processFits ? kProcessCodeTooLarge : !initFits ? kInitCodeTooLarge : 0;
    m_compiled = processFits && initFits;
    if (m_compiled) {
        // The order matters: the four-sample form is built only where m_runCode exists, and the
        // pair form only where m_groupRunCode does. A form that cannot be made is left null, and
        // playback falls back to the next simpler one.
        BuildRunCode(body);
        BuildGroupRunCode(body, splices);
        BuildPairRunCode(body, splices);
    }
    m_fourSamplesPerPass = m_groupRunCode != nullptr;
}

void IAudioOutputProcessing::BuildRunCode(const SampleRunBody& body)
{
#if defined(__x86_64__)
    if (GetRunMode() == kRunModeEditor)
        return; // the editor runs every sample on its own, for its probe
    MakeRunCode(m_runCode, SampleRunCodeSize(body.length),
                [&](BYTE* out) { m_runLayout = WriteSampleRunCode(m_processCode->Data(), body, out); });
#else
    (void)body;
#endif
}

void IAudioOutputProcessing::BuildGroupRunCode(const SampleRunBody& body,
                                               const std::vector<CodeFormSplice>& splices)
{
#if defined(__x86_64__)
    if (!m_runCode || !body.carriesNothing || !m_fourSamplePassesAllowed)
        return; // no run of one-sample passes (the editor's loop, no memory): none of four
    // The body with every piece that has a four-sample form of its own in that form; all
    // else is the same bytes, which reach their data through rbp and absolute addresses
    // and jump only within themselves, so they run the same wherever they lie.
    const BYTE* code = m_processCode->Data();
    std::vector<BYTE> four;
    four.reserve(size_t(body.length));
    SampleRunBody fourBody = body;
    int from = 0;
    // Splices must come in ascending order without overlap. With a body from 10 to 50, a length of
    // 60 and a splice at 20 that swaps 8 bytes for 20, bytes 0 to 19 are copied, then the 20 new
    // ones, then 28 to 59: the new end is 62 and the length 72, and the exit keeps its 10 bytes.
    for (const CodeFormSplice& splice : splices) {
        if (splice.at < from || splice.at < body.start || splice.at + splice.length > body.end)
            return; // not where a body's piece can lie: keep one sample a pass
        four.insert(four.end(), code + from, code + splice.at);
        four.insert(four.end(), splice.form, splice.form + splice.formLength);
        from = splice.at + splice.length;
        fourBody.end += splice.formLength - splice.length;
    }
    four.insert(four.end(), code + from, code + body.length);
    fourBody.length = int(four.size());
    MakeRunCode(m_groupRunCode, SampleGroupRunCodeSize(fourBody.length),
                [&](BYTE* out) { WriteSampleGroupRunCode(four.data(), fourBody, out); });
#else
    (void)body, (void)splices;
#endif
}

void IAudioOutputProcessing::BuildPairRunCode(const SampleRunBody& body,
                                              const std::vector<CodeFormSplice>& splices)
{
#if defined(__x86_64__)
    if (!m_groupRunCode)
        return; // BuildGroupRunCode has checked where the splices lie
    const BYTE* code = m_processCode->Data();
    std::vector<SamplePairPiece> pieces;
    int from = body.start;
    // Cuts the body into alternating pieces: plain stretches between splices, flagged false, and
    // four-sample forms, flagged true with the ranges they write. Empty stretches are skipped.
    for (const CodeFormSplice& splice : splices) {
        if (splice.at > from)
            pieces.push_back({code + from, splice.at - from, false, {}});
        pieces.push_back({splice.form, splice.formLength, true, splice.writes});
        from = splice.at + splice.length;
    }
    if (body.end > from)
        pieces.push_back({code + from, body.end - from, false, {}});
    SamplePairBody pair;
    // A body that cannot be paired is no error: m_pairRunCode stays null and four-sample passes
    // are used.
    if (!WriteSamplePairBody(pieces, pair))
        return;
    const int dataSize = m_soundProcess->GetDataSize();
    for (const DataRange& r : pair.written) {
        // Compared by subtraction, so a large offset plus length cannot overflow and slip through.
        if (r.offset < 0 || r.length > dataSize - r.offset)
            return; // the copy holds the data block's slots alone
    }
    // The pair body is put between the original frame entry and exit, and the offsets are moved to
    // match its new size.
    std::vector<BYTE> whole(code, code + body.start);
    whole.insert(whole.end(), pair.code.begin(), pair.code.end());
    whole.insert(whole.end(), code + body.end, code + body.length);
    SampleRunBody pairBody = body;
    pairBody.end = body.start + int(pair.code.size());
    pairBody.length = int(whole.size());
    if (!MakeRunCode(m_pairRunCode, SamplePairRunCodeSize(pairBody.length),
                     [&](BYTE* out) { WriteSamplePairRunCode(whole.data(), pairBody, out); }))
        return;
    // The copy lies as the data block does against 16-byte lines, for its aligned moves.
    constexpr uintptr_t kAlign = 16;
    m_pairCopyStorage = std::make_unique<BYTE[]>(size_t(dataSize) + kAlign);
    // With the data at 4 past a 16-byte line and the storage at 12 past one, the shift is (4 - 12)
    // & 15 = 8, and 12 + 8 lands at 4 past a line again. The shift can reach 15, hence the extra
    // kAlign bytes in the storage.
    const uintptr_t shift =
        (reinterpret_cast<uintptr_t>(m_soundProcess->GetData()) - reinterpret_cast<uintptr_t>(m_pairCopyStorage.get())) &
        (kAlign - 1);
    m_pairCopy = m_pairCopyStorage.get() + shift;
    m_pairWritten = std::move(pair.written);
    m_pairSeeded = std::move(pair.seeded);
#else
    (void)body, (void)splices;
#endif
}

// Gives each channel two entries, one per group of four samples. The later group reads the data
// block and writes 4 * stride floats further on, so with a stride of 2 it starts 8 floats along.
// The earlier group reads the copy if its slot is among the ranges written there. False sends the
// caller to four-sample passes.
bool IAudioOutputProcessing::PlanPairChannels(const OutputRunPlan& plan, std::span<CompiledRunChannel> out) const
{
    const BYTE* data = m_soundProcess->GetData();
    const intptr_t dataSize = m_soundProcess->GetDataSize();
    constexpr int kSlotBytes = 16;
    constexpr int kGroupSamples = 4;
    if (out.size() < size_t(2 * plan.count))
        return false;
    for (int c = 0; c < plan.count; ++c) {
        const CompiledRunChannel& channel = plan.channels[size_t(c)];
        const BYTE* source = reinterpret_cast<const BYTE*>(channel.source);
        const intptr_t offset = source - data;
        const float* early = channel.source;
        // A source outside the data block, or one the pair body does not write, has no separate
        // value in the copy, so both groups read the same place.
        if (offset >= 0 && offset <= dataSize - kSlotBytes) {
            bool partly = false;
            if (IsInsideRanges(m_pairWritten, {int(offset), kSlotBytes}, &partly))
                early = reinterpret_cast<const float*>(m_pairCopy + offset);
            else if (partly)
                return false;
        }
        out[size_t(2 * c)] = {early, channel.dest};
        out[size_t(2 * c + 1)] = {channel.source, channel.dest + kGroupSamples * plan.stride};
    }
    return true;
}

void IAudioOutputProcessing::Recompile()
{
    IEngineServices* engine = EngineServicesOf(GetEngine());
    if (!engine)
        return;
    const CallId id = engine->GetCallId();
    // The inputs' slots are handed out behind the engine's own area, and `size` grows with each
    // allocation.
    int size = kEngineAreaSize;
    CInst* inst = GetInst();
    for (int16_t i = 0; i < inst->GetInputCount(); ++i)
        inst->GetInputConnector(i)->R2L_AllocateOffsets(id, &size);
    engine->NotifyStreamEndPointsRecompiling(id, &size);
    // The steps from here build on each other: the block needs the final size, the code needs the
    // block's address, and the init code must find its inputs bound. This method takes no lock
    // itself, while GetCodeListing relies on rebuilding happening under the engine lock.
    CreateSoundProcess(size);
    m_sampleCounter = 0;
    ResetOutputState();
    Compile(id);
    BindInputs(id);
    RunInitCode();
}

void IAudioOutputProcessing::BindInputs(CallId id)
{
    CInst* inst = GetInst();
    if (!m_soundProcess || !inst)
        return;
    for (int16_t i = 0; i < inst->GetInputCount(); ++i)
        inst->GetInputConnector(i)->R2L_InitData(id, m_soundProcess);
    if (IEngineServices* engine = EngineServicesOf(GetEngine()))
        engine->NotifyStreamEndPointsBound(id, m_soundProcess);
}

void IAudioOutputProcessing::OnCodeFault(const void* codeStart, int32_t codeSize,
                                         const void* faultAddress)
{
    // In the editor m_compiled stays set, and CodeMayRun decides from the recorded fault whether
    // code runs on. Elsewhere the cleared flag makes the next ProcessSamples return early.
    if (GetRunMode() == kRunModeEditor)
        AsmFaultFilter(codeStart, codeSize, faultAddress);
    else
        m_compiled = false; // silent until the next successful compile
}

// Makes a single call with the current sample counter and does not advance it. False means the
// call faulted and OnCodeFault has already dealt with it.
bool IAudioOutputProcessing::RunGuarded(const CExecutableBuffer& code)
{
    AsmFault fault;
    const BYTE* entry = code.Data();
    BYTE* data = m_soundProcess->GetData();
    const int32_t counter = m_sampleCounter;
    if (RunWithAsmFaultRecovery([&] { CallCompiledCode(entry, counter, data); }, fault))
        return true;
    OnCodeFault(fault.codeStart, fault.codeSize, fault.faultAddress);
    return false;
}

void IAudioOutputProcessing::RunInitCode()
{
    // Only complete code: a compile whose code did not fit keeps none.
    if (!m_initCode || !m_soundProcess || !m_compiled)
        return;
    if (CodeMayRun(GetRunMode() == kRunModeEditor))
        RunGuarded(*m_initCode);
}

// False means nothing was run or changed, so the caller can still process the same samples with
// its own loop.
bool IAudioOutputProcessing::RunPlannedSamples(int first, int count, int channelCount, bool playing)
{
#if defined(__x86_64__)
    OutputRunPlan plan;
    if (count <= 0 || !m_runCode || !PlanOutputRun(first, count, channelCount, plan))
        return false;
    IEngineServices* engine = EngineServicesOf(GetEngine());
    BYTE* data = m_soundProcess->GetData();
    CompiledSampleRun run{};
    run.code = m_runCode->Data();
    run.twoChannelCode = m_runCode->Data() + m_runLayout.twoChannelLoop;
    run.data = data;
    run.channels = plan.channels.data();
    run.channelCount = plan.count;
    run.strideBytes = plan.stride * int32_t(sizeof(float));
    run.add = plan.add;
    run.framePosition = reinterpret_cast<float*>(data + kSamplePositionOffset);
    run.counter = m_sampleCounter;
    run.count = count;
    run.samplePosition = engine->GetSamplePosition();
    // While the host stands still the PPQ pointers stay null and the step 0, from the
    // initialisation of `run`.
    if (playing) {
        const HostSyncPpqCursor cursor = HostSync_PpqCursor();
        run.ppq = cursor.position;
        run.ppqCopy = cursor.copy;
        run.ppqStep = engine->GetBeatsPerSample();
    }
    *run.framePosition = float(run.samplePosition);
    // Whole pairs of four-sample passes first where the code has them, then whole
    // four-sample passes, then the rest one sample a pass; a fault in any ends the run
    // where it struck.
    bool ran = true;
    std::array<CompiledRunChannel, 2 * OutputRunPlan::kMaxChannels> pairChannels;
    // Rounded down to whole eights, and below to whole fours. For 23 samples the pairs run up to
    // 16, the four-sample passes up to 20 and single samples do the last 3. run.count is thus the
    // total to reach, while run.done carries on from stage to stage.
    const int pairs = m_pairRunCode ? count & ~7 : 0;
    if (pairs > 0 && PlanPairChannels(plan, pairChannels)) {
        // The earlier group works in the copy, so values it reads before writing them must be
        // brought over from the data block at the start of each run.
        for (const DataRange& r : m_pairSeeded)
            std::memcpy(m_pairCopy + r.offset, data + r.offset, size_t(r.length));
        run.code = m_pairRunCode->Data();
        run.twoChannelCode = nullptr;
        run.channels = pairChannels.data();
        run.channelCount = 2 * plan.count;
        run.fourSamples = 2;
        // The distance in bytes from a slot in the data block to its twin in the copy.
        run.earlyGroupOffset = m_pairCopy - data;
        run.count = pairs;
        ran = RunSamplesGuarded(run);
        run.channels = plan.channels.data();
        run.channelCount = plan.count;
    }
    const int groups = m_groupRunCode ? count & ~3 : 0;
    // With 16 samples the pairs have already done them all, and this stage is skipped.
    if (ran && groups > run.done) {
        run.code = m_groupRunCode->Data();
        run.twoChannelCode = nullptr;
        run.fourSamples = 1;
        run.count = groups;
        ran = RunSamplesGuarded(run);
    }
    run.code = m_runCode->Data();
    run.twoChannelCode = m_runCode->Data() + m_runLayout.twoChannelLoop;
    run.fourSamples = 0;
    run.count = count;
    if (ran && run.done < count)
        RunSamplesGuarded(run);
    if (playing && run.done > 0 && run.ppqStep != 0.0)
        HostSync_RaisePpqPosition();
    // Counts only the samples done, also after a fault. The wrap is applied between runs, so
    // compiled code may see counters beyond kSampleCounterWrap within one; a counter equal to it
    // is kept, and one past it becomes 1.
    int32_t counter = run.counter + run.done;
    if (counter > kSampleCounterWrap)
        counter -= kSampleCounterWrap;
    m_sampleCounter = counter;
    if (playing)
        engine->SetSamplePosition(run.samplePosition + run.done);
    // True even after a fault: the finished samples are written and counted, and running them
    // again would output them twice.
    return true;
#else
    (void)first, (void)count, (void)channelCount, (void)playing;
    return false;
#endif
}

// `run` is taken by reference so that its progress survives a fault; the caller reads run.done to
// learn how far the code came.
bool IAudioOutputProcessing::RunSamplesGuarded(CompiledSampleRun& run)
{
#if defined(__x86_64__)
    AsmFault fault;
    if (RunWithAsmFaultRecovery([&] { RunCompiledSamples(&run); }, fault))
        return true;
    OnCodeFault(fault.codeStart, fault.codeSize, fault.faultAddress);
#else
    (void)run;
#endif
    return false;
}

void IAudioOutputProcessing::ProcessSamples(int first, int count, int channelCount)
{
    IEngineServices* engine = EngineServicesOf(GetEngine());
    if (!engine)
        return;
    EngineLockScope lock;
    const bool playing = engine->IsHostPlaying();
    // Returns before the output buffers, the counter or the song position are touched.
    if (!m_compiled || !m_soundProcess || !m_processCode)
        return;
    // Outside the editor nothing but the end point's own writes falls between two samples.
    if (GetRunMode() != kRunModeEditor && RunPlannedSamples(first, count, channelCount, playing))
        return;
    BYTE* data = m_soundProcess->GetData();
    float* position = reinterpret_cast<float*>(data + kSamplePositionOffset);
    const BYTE* code = m_processCode->Data();
    const double quarterNotesPerSample = engine->GetBeatsPerSample();
    const bool editor = GetRunMode() == kRunModeEditor;

    // What a fault must find again lives in memory the body reaches through a reference,
    // so it is current at every call the body makes.
    struct Run {
        int index;
        int end;
        int32_t counter;
        int32_t samplePosition;
    } run{first, first + (count > 0 ? count : 0), m_sampleCounter, engine->GetSamplePosition()};
    *position = float(run.samplePosition);

    // The song position and the PPQ position move only while the host plays; the counter handed to
    // the code advances regardless.
    auto finishSample = [&] {
        if (playing) {
            ++run.samplePosition;
            HostSync_AdvancePpqPosition(quarterNotesPerSample);
            *position = float(run.samplePosition);
        }
        ++run.counter;
        ++run.index;
    };
    // Each turn either finishes the run or uses up the faulting sample, so the loop ends even if
    // every call faults. If sample 5 of 10 faults in the editor, 0 to 4 are already written, 5 is
    // written below from what the data block holds, and the next turn goes on from 6.
    while (run.index < run.end) {
        AsmFault fault;
        const bool finished = RunWithAsmFaultRecovery(
            [&] {
                RunWhileCodeMayRun(code, data, [&] {
                    WriteOutputSample(run.index, channelCount);
                    finishSample();
                    return run.index < run.end && CodeMayRun(editor) ? int64_t(run.counter) : -1;
                }, run.index < run.end && CodeMayRun(editor), run.counter);
                // What is left when the code may no longer run: samples from what it left.
                while (run.index < run.end) {
                    // Asked again for each sample: once a fault is recorded in the editor, the
                    // remaining samples are still written, but without calling the code.
                    if (CodeMayRun(editor))
                        CallCompiledCode(code, run.counter, data);
                    WriteOutputSample(run.index, channelCount);
                    finishSample();
                }
            },
            fault);
        if (finished)
            break;
        OnCodeFault(fault.codeStart, fault.codeSize, fault.faultAddress);
        if (!m_compiled)
            break;
        // The faulting call returned, as it were: the sample is written from what it left.
        WriteOutputSample(run.index, channelCount);
        finishSample();
    }
    if (run.counter > kSampleCounterWrap)
        run.counter -= kSampleCounterWrap;
    // Also reached after a fault has ended the loop, so counter and position match the samples
    // finished.
    m_sampleCounter = run.counter;
    if (playing)
        engine->SetSamplePosition(run.samplePosition);
}

void IAudioOutputProcessing::ReleaseCode()
{
    if (CSoundProcess* process = m_soundProcess) {
        m_soundProcess = nullptr;
        IEngineServices* engine = EngineServicesOf(GetEngine());
        // Release is used only while an engine exists and is not closing; otherwise the process is
        // deleted directly.
        if (engine && !engine->IsClosing())
            process->Release();
        else
            delete process;
        if (CInst* inst = GetInst())
            inst->SetSoundProcess(nullptr);
    }
    m_processCode.reset();
    m_initCode.reset();
    m_runCode.reset();
    m_groupRunCode.reset();
    m_pairRunCode.reset();
    m_pairCopyStorage.reset();
    // Points into the storage just freed, so the two must be cleared together.
    m_pairCopy = nullptr;
    m_processCodeLength = 0;
    m_initCodeLength = 0;
    m_compiled = false;
    m_fourSamplesPerPass = false;
}

void IAudioOutputProcessing::ReportCodeOverflow()
{
    // Takes the report and clears it in one step, so each is shown once and one stored by a later
    // Compile is not lost.
    const unsigned report = m_pendingReport.exchange(0);
    if (report)
        AfxMessageBox(CodeTooLargeText(report));
}

CString IAudioOutputProcessing::GetCodeListing(CallId id, int maxLines)
{
    CString text;
    if (CInst* inst = GetInst()) {
        for (int16_t i = 0; i < inst->GetInputCount(); ++i)
            text.AppendFormat("in%d=%d\r\n", int(i), inst->GetInputConnector(i)->R2L_GetOffset(id));
    }
    const auto listing = [maxLines](const CExecutableBuffer* code) {
        // A piece of code that was not built gives an empty listing under its heading.
        return code ? DisassembleCode(code->Data(), code->Size(), 0, maxLines) : CString();
    };
    EngineLockScope lock; // the code is rebuilt under this lock
    text += "\r\n***** Init ***** \r\n";
    text += listing(m_initCode.get());
    text += "\r\n***** Sample Rate ***** \r\n";
    // States which form the runs use. The listing below it is the one-sample process code in
    // either case; the four-sample form is not disassembled.
    if (m_processCode)
        text += m_fourSamplesPerPass ? "; 4 samples per pass\r\n" : "; one sample per pass\r\n";
    text += listing(m_processCode.get());
    return text;
}
