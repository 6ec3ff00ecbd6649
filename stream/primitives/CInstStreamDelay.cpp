/*
 * Runs a delay line as a masked ring buffer: the assembler text reads and writes the ring, while
 * the C++ side decides where the ring lies, how long the delay is and when old sound is cleared. A
 * compile first lays out the block (R2L_AllocateOffsets), and InitLane later writes the ring
 * address and mask that the code needs into it. Length changes enter through SetLength, which
 * either applies them at once or parks them in m_waitingLength for the next layout to pick up.
 */
#include "stream/primitives/CInstStreamDelay.h"

#include "codegen/asm/image/CVar.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "engine/sound/PolySectionRecord.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/MessageBox.h"
#include "stream/primitives/CTimedEventDelayResize.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace {

// The ring's address, its mask and the read position are data-block values read from
// lane 0, so one text serves the component's ring and every voice block's own.
constexpr PrimitiveVariant kFloatRow = {
    77, 0, nullptr,
    "int cnt = 0;int ringAt = 0;int ringMask = 0;__const p_delayBytes;stage 1;push rcx;"
    "mov eax,cnt;mov rcx,ringAt;movaps xmm0,[rax+rcx];add eax,16;movaps out0,xmm0;"
    "and eax,ringMask;mov cnt,eax;pop rcx;stage 3;push rcx;movaps xmm0,in0;mov eax,cnt;"
    "mov rcx,p_delayBytes;add eax,[rcx];and eax,ringMask;mov rcx,ringAt;"
    "movaps [rax+rcx],xmm0;pop rcx;"};
// Stage 1 reads at cnt and advances it; stage 3 stores p_delayBytes beyond the advanced position.
// With L = 40 and 32-byte slots: slot 0 is read, cnt becomes 32, and the input goes to 32 + 1280 =
// 1312, which is slot 41 and is read 41 samples later.
constexpr PrimitiveVariant kDoubleRow = {
    1141, 0, nullptr,
    "streamdoublein in0;streamdoubleout out0;int cnt = 0;int ringAt = 0;int ringMask = 0;"
    "__const p_delayBytes;stage 1;push rcx;mov eax,cnt;mov rcx,ringAt;"
    "movapd xmm0,[rax+rcx];movapd xmm1,[rax+rcx+16];add eax,32;movapd out0[0],xmm0;"
    "movapd out0[2],xmm1;and eax,ringMask;mov cnt,eax;pop rcx;stage 3;push rcx;"
    "movapd xmm0,in0[0];movapd xmm1,in0[2];mov eax,cnt;mov rcx,p_delayBytes;add eax,[rcx];"
    "and eax,ringMask;mov rcx,ringAt;movapd [rax+rcx],xmm0;movapd [rax+rcx+16],xmm1;"
    "pop rcx;"};

constexpr PrimitiveFamily kFloatFamily{"CInstStreamDelay", {&kFloatRow, 1}, kFloatRow};
constexpr PrimitiveFamily kDoubleFamily{"CInstStreamDelayDouble", {&kDoubleRow, 1}, kDoubleRow};

constexpr uint32_t kAllBits = 0xFFFFFFFFu;
// Bytes of one data-block value: four lanes of 32 bits.
constexpr int kRow = 16;

// Zeroes one lane in count successive slots; column already points at the lane inside slot 0. The
// mask wraps the offset: in a ring of 64 slots of 16 bytes the mask is 1008, so from 1008 the next
// slot is 1024 & 1008 = 0.
template <size_t LaneBytes>
void ClearColumn(BYTE* column, unsigned from, unsigned mask, unsigned slotBytes, int count)
{
    constexpr BYTE kZero[LaneBytes] = {};
    for (int k = 0; k < count; ++k)
        std::memcpy(column + ((from + unsigned(k) * slotBytes) & mask), kZero, LaneBytes);
}

bool IsVoiceBlock(const CSoundProcess* process)
{
    uint32_t word = 0;
    std::memcpy(&word, process->GetData() + CSoundProcess::kIsPolyOffset, sizeof word);
    return word == kAllBits;
}

} // namespace

CInstStreamDelayLine::CInstStreamDelayLine(const PrimitiveFamily& family, int slotBytes,
                                           int typeId, CSynth* synth, CInstCustom* parent,
                                           int16_t x, int16_t y)
    : CInstStreamPrimitive(family, typeId, synth, parent, x, y), m_slotBytes(slotBytes),
      m_ringStore(new BYTE[size_t(kSlots) * size_t(slotBytes) + CSoundProcess::kAlignment]()),
      m_delayBytes(kInitialLength * slotBytes)
{
    // The store is kAlignment bytes larger than the ring, so the start can move up to a boundary
    // without the end running out. The outer modulo turns a shift of a full kAlignment, for an
    // address already aligned, into 0.
    const uintptr_t raw = reinterpret_cast<uintptr_t>(m_ringStore.get());
    m_ring = m_ringStore.get() + (CSoundProcess::kAlignment - raw % CSoundProcess::kAlignment) %
                                     CSoundProcess::kAlignment;
    // The code gets the address, not the value, and reads it in each sample, so a length that fits
    // the ring takes effect without a recompile.
    BindConst("p_delayBytes", &m_delayBytes);
    TrackNewInstance();
}

CInstStreamDelayLine::~CInstStreamDelayLine() = default;

// Zero and negative lengths become 1; 300,000 becomes 262,143.
int CInstStreamDelayLine::ClampLength(int samples)
{
    return std::clamp(samples, 1, kMaxLength);
}

// ---- Setting the length -------------------------------------------------------------------

void CInstStreamDelayLine::OnAttach()
{
    CInstStreamPrimitive::OnAttach();
    const CallId id = NextTriggerId();
    L2R_ReLinkAll(id, 0);
    SetLength(id);
}

// The input number does not matter: a trigger at either input reads the length again and silences
// the line.
void CInstStreamDelayLine::L2R_TriggerId(CallId id, int16_t)
{
    SetLength(id);
}

void CInstStreamDelayLine::SetLength(CallId id)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    bool post = false;
    {
        EngineLockScope lock;
        // Without an input 1 the length counts as 0 and is clamped to 1.
        const int length =
            ClampLength(GetInputCount() > 1 ? GetInputConnector(1)->R2L_GetInt(id) : 0);
        // A length L needs L + 1 slots. In a ring of 64, L = 63 stores into the slot just read; L
        // = 64 would land on the slot read next and cut the delay to one sample.
        if (InPolySection() && length + 1 > m_blockSlots) {
            // The blocks' rings are too small: only a new layout makes room for it.
            m_waitingLength.store(length, std::memory_order_relaxed);
            // The order of the two tests matters: the audio thread must not set m_resizePosted,
            // since it posts no event and the flag would then hold back later changes from other
            // threads. While the flag is set, further changes share the event already posted.
            post = CurrentThreadActivity() != ThreadActivity::audioBlock &&
                   !m_resizePosted.exchange(true);
        } else {
            // A length that fits also cancels a longer one still waiting.
            m_waitingLength.store(0, std::memory_order_relaxed);
            // Must come before the clearing below, which takes the number of slots from
            // GetLength().
            m_delayBytes = length * m_slotBytes;
            if (InPolySection()) {
                ClearBlockRings();
            } else {
                CSoundProcess* main = engine->GetMainSoundProcess();
                // The read position means something only if the main block was set up with this
                // ring; otherwise the whole ring is cleared.
                if (RunsOnOwnRing(main))
                    ClearNextSlots(m_ring, kSlots * m_slotBytes - m_slotBytes,
                                   ReadPosition(main), -1);
                else
                    std::memset(m_ring, 0, GetRingBytes());
            }
        }
    }
    // The event is made outside the lock; the audio thread never gets here.
    if (post)
        engine->PostWindowEvent(new CTimedEventDelayResize(this));
}

void CInstStreamDelayLine::CarryOutWaitingLength()
{
    // Reset before the work starts, so that a change arriving during the recompile can post a new
    // event.
    m_resizePosted.store(false);
    IEngineServices* engine = Engine();
    // 0 here means that a compile has already taken the length or a later change has cancelled it.
    const int waiting = GetWaitingLength();
    if (!engine || waiting <= 0)
        return;
    // The rings grow in every voice block: the memory is made sure of before the compile,
    // so a length it cannot hold leaves the running code and its voices as they are.
    const int64_t extra = (int64_t(std::bit_ceil(unsigned(waiting + 1))) - m_blockSlots) * m_slotBytes;
    IPolyStreamStartPoint* source = m_startPoint;
    const bool known = source && engine->HasPolyStreamStartPoint(source);
    // Example for the float line: going from L = 40 (64 slots) to 100 needs bit_ceil(101) = 128
    // slots, so extra is 64 * 16 = 1024 bytes per block. Without a start point the engine still
    // knows, nothing is reserved and the recompile goes ahead.
    if (known && extra > 0 && (extra > INT_MAX || !source->ReserveVoiceMemory(int(extra)))) {
        m_waitingLength.store(0, std::memory_order_relaxed);
        CString text;
        text.Format("Not enough memory for a delay line of %d samples in a poly section: every "
                    "voice block needs %lld bytes more. The line keeps its length of %d samples.",
                    waiting, static_cast<long long>(extra), GetLength());
        AfxMessageBox(text.GetString());
        return;
    }
    // The recompile comes back to R2L_AllocateOffsets, which takes the waiting length.
    engine->NotifyListenersLocked(true, false, false);
}

// ---- Layout and initialisation ---------------------------------------------------------------

void CInstStreamDelayLine::LookUpBlockValues()
{
    // Gives -1 without a code image or when the image lacks the name; HasBlockValues then refuses
    // the block.
    const auto offset = [&](const char* name) {
        CVar* var = GetCodeImage() ? GetCodeImage()->FindVariable(name) : nullptr;
        return var ? var->GetDataOffset() : -1;
    };
    m_values = BlockValues{offset("cnt"), offset("ringAt"), offset("ringMask")};
}

void CInstStreamDelayLine::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output)
{
    // A null nextOffset or a repeated id leaves the layout as it is, so several linked outputs do
    // not add several rings. The base call goes first: the variables' offsets are looked up after
    // it, and the ring starts at the offset it leaves.
    const bool fresh = nextOffset && id != m_layoutId;
    CInstStreamPrimitive::R2L_AllocateOffsets(id, nextOffset, output);
    if (!fresh)
        return;
    m_layoutId = id;
    LookUpBlockValues();
    IEngineServices* engine = Engine();
    // Back to the component's own ring unless the code below places a block ring, so a line that
    // has left a poly section does not keep its old offset.
    m_ringOffset = -1;
    m_blockSlots = 0;
    // Offsets asked while the engine sizes its poly sections are voice-block offsets.
    if (!engine || !engine->IsNotifyingCompile() || !GetCodeImage())
        return;
    const int waiting = m_waitingLength.exchange(0, std::memory_order_relaxed);
    const int length = waiting > 0 ? waiting : GetLength();
    m_delayBytes = length * m_slotBytes;
    // Wrapping by mask needs a power of two. L = 40 gives 41, rounded up to 64 slots: 1024 bytes
    // per block for floats, 2048 for doubles.
    m_blockSlots = int(std::bit_ceil(unsigned(length + 1)));
    const int64_t end = int64_t(*nextOffset) + int64_t(m_blockSlots) * m_slotBytes;
    if (end > INT_MAX - kRow) {
        m_blockSlots = 0;
        return; // no block could hold it; the line stays out of the voice blocks
    }
    m_ringOffset = *nextOffset;
    *nextOffset = int(end);
}

void CInstStreamDelayLine::R2L_InitData(CallId id, CSoundProcess* process, int16_t output)
{
    // Limits the clearing to once per call id; the ring is 4 MB for floats and 8 MB for doubles.
    const bool fresh = CheckNewCallId(id, &m_initId);
    CInstStreamPrimitive::R2L_InitData(id, process, output);
    // A recompilation starts the line silent.
    if (fresh && !InPolySection())
        std::memset(m_ring, 0, GetRingBytes());
}

int CInstStreamDelayLine::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (!CheckNewCallId(id, &m_soundId))
        return 0;
    for (int i = 0; i < GetInputCount(); ++i)
        GetInputConnector(i)->R2L_InitSound(id, record);
    if (!record || !GetCodeImage())
        return 0;
    if (record->startPoint)
        m_startPoint = record->startPoint;
    record->AddHook(this);
    const int blockValues[] = {m_values.cnt, m_values.ring, m_values.mask};
    // Inputs are left out, and so are the three block values: they belong to all lanes of a block
    // together and are listed as whole ranges below, along with the block ring.
    for (int v = 0; v < GetCodeImage()->GetVariableCount(); ++v) {
        CVar* var = GetCodeImage()->GetVariable(v);
        if (!var || IsInName(var->GetName()) ||
            std::find(std::begin(blockValues), std::end(blockValues), var->GetDataOffset()) !=
                std::end(blockValues))
            continue;
        record->variables.push_back(var);
    }
    for (int offset : blockValues)
        if (offset >= 0)
            record->blockRanges.push_back({offset, kRow});
    if (InPolySection())
        record->blockRanges.push_back({m_ringOffset, m_blockSlots * m_slotBytes});
    return 0;
}

void CInstStreamDelayLine::InitLane(CallId, CSoundProcess* process, int lane, int16_t)
{
    // cnt is not written here or in WriteBlockValues: the lanes of a block share the read
    // position, and moving it would break the voices sounding in the others.
    if (!HasBlockValues(process))
        return;
    WriteBlockValues(process);
    // A voice taking the lane must not hear the tail of the one that had it; every slot
    // past the next L + 1 is written before it is read.
    if (InPolySection() && lane >= 0 && lane < CSoundProcess::kLaneCount)
        ClearNextSlots(process->GetData() + m_ringOffset, m_blockSlots * m_slotBytes - m_slotBytes,
                       ReadPosition(process), lane);
}

// ---- Per-block values and clearing -----------------------------------------------------------

bool CInstStreamDelayLine::HasBlockValues(const CSoundProcess* process) const
{
    // Refuses a block whose data ends before the current offsets do, so the reads and writes that
    // follow stay inside it.
    if (!process || m_values.cnt < 0 || m_values.ring < 0 || m_values.mask < 0)
        return false;
    int64_t end = std::max({m_values.cnt, m_values.ring, m_values.mask}) + kRow;
    if (InPolySection())
        end = std::max(end, int64_t(m_ringOffset) + int64_t(m_blockSlots) * m_slotBytes);
    return end <= process->GetDataSize();
}

bool CInstStreamDelayLine::RunsOnOwnRing(const CSoundProcess* process) const
{
    if (!HasBlockValues(process))
        return false;
    BYTE* ring = nullptr;
    std::memcpy(&ring, process->GetData() + m_values.ring, sizeof ring);
    return ring == m_ring;
}

int CInstStreamDelayLine::ReadPosition(const CSoundProcess* process) const
{
    int32_t cnt = 0;
    std::memcpy(&cnt, process->GetData() + m_values.cnt, sizeof cnt);
    return cnt;
}

void CInstStreamDelayLine::WriteBlockValues(CSoundProcess* process) const
{
    BYTE* data = process->GetData();
    BYTE* ring = InPolySection() ? data + m_ringOffset : m_ring;
    // 64 slots of 16 bytes give 1024 - 16 = 1008. The low bits are zero, so a masked position
    // always lands on the start of a slot, as the aligned moves require.
    const int32_t mask = (InPolySection() ? m_blockSlots : kSlots) * m_slotBytes - m_slotBytes;
    // The 8-byte address covers lanes 0 and 1 of its row, and the code loads it as one 64-bit
    // value.
    std::memcpy(data + m_values.ring, &ring, sizeof ring);
    for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
        std::memcpy(data + m_values.mask + 4 * lane, &mask, sizeof mask);
}

void CInstStreamDelayLine::ClearNextSlots(BYTE* ring, int mask, int from, int lane) const
{
    const int ringSlots = mask / m_slotBytes + 1;
    // Between two samples, the L + 1 slots from the read position on hold what is still to come
    // out; the next store goes just past them.
    const int count = std::min(GetLength() + 1, ringSlots);
    if (lane < 0) {
        for (int k = 0; k < count; ++k)
            std::memset(ring + ((unsigned(from) + unsigned(k * m_slotBytes)) & unsigned(mask)), 0,
                        size_t(m_slotBytes));
        return;
    }
    // A lane's column: sizes known here, so each store is one move, not a call.
    if (m_slotBytes == 16)
        ClearColumn<4>(ring + 4 * lane, unsigned(from), unsigned(mask), 16, count);
    else
        ClearColumn<8>(ring + 8 * lane, unsigned(from), unsigned(mask), 32, count);
}

// Called from SetLength, which has checked the engine and holds its lock. Blocks that are not
// voice blocks are passed over, since they have no ring at m_ringOffset.
void CInstStreamDelayLine::ClearBlockRings()
{
    const int mask = m_blockSlots * m_slotBytes - m_slotBytes;
    for (CSoundProcess* process : Engine()->GetSoundProcesses()) {
        if (IsVoiceBlock(process) && HasBlockValues(process))
            ClearNextSlots(process->GetData() + m_ringOffset, mask, ReadPosition(process), -1);
    }
}

// ---- The two classes ------------------------------------------------------------------------------

const PrimitiveFamily& CInstStreamDelay::Family()
{
    return kFloatFamily;
}

// 16 is four float lanes and must equal the step "add eax,16" in the float text.
CInstStreamDelay::CInstStreamDelay(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                   int16_t y)
    : CInstStreamDelayLine(Family(), 16, typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamDelayDouble::Family()
{
    return kDoubleFamily;
}

// 32 is four double lanes, matching "add eax,32"; it also makes ClearNextSlots pick the 8-byte
// column.
CInstStreamDelayDouble::CInstStreamDelayDouble(int typeId, CSynth* synth, CInstCustom* parent,
                                               int16_t x, int16_t y)
    : CInstStreamDelayLine(Family(), 32, typeId, synth, parent, x, y)
{
}
