/*
 * Builds the stream components that read and write wave memories from assembly text: macros are
 * pasted together into one program for each component, and a constant family hands it to the
 * constructor. A program works on four lanes at once and finds the memory's description in mem,
 * which Refresh updates from input 0 when a trigger or re-link passes the Refreshes test.
 * Positions are handled in a fixed order: raise to 0, limit or mask, round, then index. The hop
 * reader also shares a mask word with its program, stored by OnRefresh and read through a bound
 * address.
 */
#include "stream/primitives/CInstStreamWave.h"

#include "codegen/asm/image/CVar.h"
#include "engine/protocol/CConnectorIn.h"

#include <algorithm>
#include <atomic>

namespace {

// Four x87 loads of [rcx + index x scale + extra] at the indices in iTmp.
#define LOAD_LANE(n, address) "mov eax,iTmp[" n "];fld " address ";"
// Lane 3 ends up on top of the x87 stack, so the stores that follow must run from lane 3 down to
// lane 0. Writing eax clears the upper half of rax, which makes rax usable as a 64-bit index.
#define MONO_LOADS                                                                           \
    LOAD_LANE("0", "[rcx+rax*4]") LOAD_LANE("1", "[rcx+rax*4]") LOAD_LANE("2", "[rcx+rax*4]")  \
    LOAD_LANE("3", "[rcx+rax*4]")
// Pushes left, then right. Four lanes fill all eight x87 registers, so the stack must be empty
// beforehand, and the stores pop right before left, starting with lane 3.
#define STEREO_LANE(n) LOAD_LANE(n, "[rcx+rax*8]") "fld [rcx+rax*8+4];"

// The highest frame of two interleaved floats a frame, in four lanes of xmm2: the size in
// floats halved, less one; used whatever the channel count above 1, so a memory of three
// or more channels is never read past its end.
#define STEREO_LIMIT                                                                         \
    "movaps xmm2,mem[2];shufps xmm2,xmm2,0;psrld xmm2,1;cvtdq2ps xmm2,xmm2;subps xmm2,fONE;"

// A null data pointer, no channels or a memory smaller than one frame reads nothing.
#define READER_BODY                                                                          \
    "mov rax,mem[0];cmp rax,0;je end;mov rax,mem[3];cmp eax,1;jg stereo;je mono;jmp end;"      \
    "mono:mov rax,mem[1];cmp rax,4;jl end;movaps xmm0,in1;maxps xmm0,fZERO;minps xmm0,mem[4];" \
    "cvtps2dq xmm0,xmm0;movaps iTmp,xmm0;push rcx;mov rcx,mem[0];" MONO_LOADS "pop rcx;"       \
    "fst out1[3];fstp out0[3];fst out1[2];fstp out0[2];fst out1[1];fstp out0[1];fst out1[0];"  \
    "fstp out0[0];jmp end;"                                                                   \
    "stereo:mov rax,mem[1];cmp rax,8;jl end;" STEREO_LIMIT                                    \
    "movaps xmm0,in1;maxps xmm0,fZERO;minps xmm0,xmm2;cvtps2dq xmm0,xmm0;movaps iTmp,xmm0;"    \
    "push rcx;mov rcx,mem[0];" STEREO_LANE("0") STEREO_LANE("1") STEREO_LANE("2")             \
        STEREO_LANE("3")                                                                      \
    "pop rcx;fstp out1[3];fstp out0[3];fstp out1[2];fstp out0[2];fstp out1[1];fstp out0[1];"  \
    "fstp out1[0];fstp out0[0];end:"

#define READER_HEAD "memrefin mem;float fZERO = 0;float fONE = 1;int iTmp;"

// The program takes the data pointer from mem[0], the size in bytes from mem[1], the channel count
// from mem[3] and the highest mono position from mem[4]. maxps returns its second operand for a
// NaN, so such a position reads frame 0; 12.7 against a limit of 9 reads frame 9. In stereo, 7
// floats make 3 whole frames and a limit of 2. The early exits jump to end before rcx is pushed,
// which keeps the stack balanced.
constexpr PrimitiveVariant kRead = {451, 0, nullptr, READER_HEAD READER_BODY};
// The hop test comes first, so a skipped sample touches neither the wave memory nor the outputs.
// With a mask of 3 the two low bits of ecx must be clear: 0, 4 and 8 read, 5 does not.
constexpr PrimitiveVariant kReadHop = {
    532, 0, nullptr,
    "__const p_hop;mov rax,p_hop; mov eax,[rax];and eax,ecx;cmp eax,0;jnz end;" READER_HEAD
        READER_BODY};

// Lane n of a writer: skipped when its mask is clear; after lane 0 a mono process stops,
// all its lanes carrying the one signal.
#define WRITE_MONO_LANE(n, next) "mov eax,iMask[" n "];cmp eax,0;je " next ";mov eax,iTmp[" n "];fld in2[" n "];fstp [rcx+rax*4];"
// Left goes to the first float of the frame and right to the one 4 bytes later. Each value is
// popped straight after its load, so a lane that is skipped leaves the x87 stack balanced.
#define WRITE_STEREO_LANE(n, next)                                                           \
    "mov eax,iMask[" n "];cmp eax,0;je " next ";mov eax,iTmp[" n "];fld in2[" n "];"           \
    "fstp [rcx+rax*8];fld in3[" n "];fstp [rcx+rax*8+4];"
// Reached only after lane 0 has been written; a lane 0 whose mask is clear jumps past this test to
// lane1.
#define MONO_PROCESS_STOP "mov eax,_IS_POLY_PROCESS[0];cmp eax,0;je done;"

// The lanes that write: position inside the memory (limit in `limit`) and voice sounding.
#define WRITE_MASK(limit)                                                                    \
    "movaps xmm0,in1;maxps xmm0,fZERO;movaps xmm1,xmm0;cmpps xmm1," limit ",2;"                \
    "andps xmm1,_CHANNEL_MASK_OFFSET;movaps iMask,xmm1;cvtps2dq xmm0,xmm0;movaps iTmp,xmm0;"   \
    "push rcx;mov rcx,mem[0];"

// The input is copied to the output before the memory is checked, so the signal passes through
// even without a memory. The mask compares the position before it is rounded: against a limit of
// 9, 8.6 writes frame 9 while 9.4 writes nothing, so no index can exceed the limit. A position
// below 0 is raised to 0 first. Exits before WRITE_MASK go to end and later ones to done, because
// WRITE_MASK pushes rcx.
constexpr PrimitiveVariant kWriteMono = {
    355, 0, nullptr,
    "memrefin mem;float fZERO = 0;int iTmp;int iMask;movaps xmm2,in2;movaps out0,xmm2;"
    "mov rax,mem[0];cmp rax,0;je end;mov rax,mem[1];cmp rax,4;jl end;" WRITE_MASK("mem[4]")
        WRITE_MONO_LANE("0", "lane1") MONO_PROCESS_STOP "lane1:" WRITE_MONO_LANE("1", "lane2")
    "lane2:" WRITE_MONO_LANE("2", "lane3") "lane3:" WRITE_MONO_LANE("3", "done")
    "done:pop rcx;end:"};

// Both inputs must be passed on before STEREO_LIMIT, which overwrites xmm2 with the frame limit
// that WRITE_MASK then compares against.
constexpr PrimitiveVariant kWriteStereo = {
    345, 0, nullptr,
    "memrefin mem;float fZERO = 0;float fONE = 1;int iTmp;int iMask;movaps xmm2,in2;"
    "movaps out0,xmm2;movaps xmm3,in3;movaps out1,xmm3;mov rax,mem[0];cmp rax,0;je end;"
    STEREO_LIMIT "mov rax,mem[1];cmp rax,8;jl end;" WRITE_MASK("xmm2")
        WRITE_STEREO_LANE("0", "lane1") MONO_PROCESS_STOP "lane1:"
            WRITE_STEREO_LANE("1", "lane2") "lane2:" WRITE_STEREO_LANE("2", "lane3")
    "lane3:" WRITE_STEREO_LANE("3", "done") "done:pop rcx;end:"};

// Lane n of the array reader: the lane's memory from the lists, its last frame (two floats
// a frame above one channel), the clamped position, the frame copied as bit patterns.
#define ARRAY_LANE(n)                                                                        \
    "mov eax,iWave[" n "];mov rcx,mem[5];mov rsi,[rcx+rax*8];mov rcx,mem[4];"                 \
    "mov edi,[rcx+rax*4];mov rcx,mem[6];mov ebx,[rcx+rax*4];cmp rsi,0;je lanesdone;"          \
    "cmp edi,1;jl lanesdone;jg stereo" n ";shr ebx,2;jmp limit" n ";stereo" n ":shr ebx,3;"    \
    "limit" n ":dec ebx;cmp ebx,0;jl lanesdone;cvtsi2ss xmm2,ebx;movss xmm1,in2[" n "];"      \
    "maxps xmm1,fZERO;minps xmm1,xmm2;cvtps2dq xmm1,xmm1;movd eax,xmm1;cmp edi,1;"            \
    "jg readstereo" n ";mov ebx,[rsi+rax*4];mov out0[" n "],ebx;mov out1[" n "],ebx;"         \
    "jmp next" n ";readstereo" n ":mov ebx,[rsi+rax*8];mov out0[" n "],ebx;"                  \
    "mov ebx,[rsi+rax*8+4];mov out1[" n "],ebx;next" n ":"

// The lists at mem[5], mem[4] and mem[6] give each lane's data pointer, channel count and size in
// bytes. A stereo memory of 40 bytes has 40 >> 3 = 5 frames, so its last frame is 4; one too small
// for a frame comes to -1 and ends the run, as a null pointer does. Only the low lane of xmm1 and
// xmm2 counts in the clamp. The empty-array exit to bypass lies before the four pushes, while
// lanesdone lies before the pops that undo them in reverse order.
constexpr PrimitiveVariant kArrayRead = {
    1183, 1183, nullptr,
    "memarrayrefin mem;float fZERO=0;int iWave;int iIdx;float fLimit;mov eax,mem[0];"
    "cmp eax,0;jz bypass;movaps xmm0,in1;maxps xmm0,fZERO;minps xmm0,mem[2];"
    "cvtps2dq xmm0,xmm0;movaps iWave,xmm0;push rcx;push rbx;push rsi;push rdi;"
    ARRAY_LANE("3") ARRAY_LANE("2") ARRAY_LANE("1") ARRAY_LANE("0")
    "lanesdone:pop rdi;pop rsi;pop rbx;pop rcx;bypass:"};

#undef ARRAY_LANE
#undef WRITE_MASK
#undef MONO_PROCESS_STOP
#undef WRITE_STEREO_LANE
#undef WRITE_MONO_LANE
#undef READER_HEAD
#undef READER_BODY
#undef STEREO_LIMIT
#undef STEREO_LANE
#undef MONO_LOADS
#undef LOAD_LANE

// The list and the last member name the same single variant. The count of 1 goes with a pointer to
// one object, so a second variant would need an array as well as a higher count.
constexpr PrimitiveFamily kReadFamily{"CInstStreamWaveRead", {&kRead, 1}, kRead};
constexpr PrimitiveFamily kReadHopFamily{"CInstStreamWaveReadHop", {&kReadHop, 1}, kReadHop};
constexpr PrimitiveFamily kWriteMonoFamily{"CInstStreamWaveWriteMono", {&kWriteMono, 1},
                                           kWriteMono};
constexpr PrimitiveFamily kWriteStereoFamily{"CInstStreamWaveWriteStereo", {&kWriteStereo, 1},
                                             kWriteStereo};

// Every id builds and stores the one array reader.
constexpr PrimitiveFamily kArrayReadFamily{"CInstStreamWaveArrayRead", {&kArrayRead, 1},
                                           kArrayRead};

// Twelve bits give a largest mask of 4095, that is one read in 4096 samples.
constexpr int kMaxHopBits = 12;

} // namespace

// Without a code image or an input nothing is bound and m_feed stays empty. The variable gets a
// raw pointer while m_feed keeps ownership, so the feed must live as long as mem may use it. The
// memory is not read here; that waits for the first Refresh.
CInstStreamWaveAccess::CInstStreamWaveAccess(const PrimitiveFamily& family, int typeId,
                                             CSynth* synth, CInstCustom* parent, int16_t x,
                                             int16_t y)
    : CInstStreamPrimitive(family, typeId, synth, parent, x, y)
{
    if (!GetCodeImage() || GetInputCount() == 0)
        return;
    if (CVar* mem = GetCodeImage()->FindVariable("mem")) {
        m_feed = std::make_unique<CInputVarFeed>(this, GetInputConnector(0));
        mem->BindConnector(m_feed.get());
    }
}

// A missing image ends the refresh before OnRefresh, whereas a missing mem variable skips only the
// memory update.
void CInstStreamWaveAccess::Refresh(CallId id)
{
    if (!GetCodeImage())
        return;
    if (CVar* mem = GetCodeImage()->FindVariable("mem"))
        UpdateMemory(*mem, id);
    OnRefresh(id);
}

void CInstStreamWaveAccess::UpdateMemory(CVar& mem, CallId id)
{
    mem.UpdateFromConnector(id);
}

void CInstStreamWaveAccess::L2R_TriggerId(CallId id, int16_t input)
{
    if (Refreshes(input))
        Refresh(id);
}

void CInstStreamWaveAccess::L2R_ReLinkAll(CallId id, int16_t input)
{
    if (Refreshes(input))
        Refresh(id);
}

CInstStreamWaveRead::CInstStreamWaveRead(int typeId, CSynth* synth, CInstCustom* parent,
                                         int16_t x, int16_t y)
    : CInstStreamWaveAccess(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamWaveRead::Family()
{
    return kReadFamily;
}

CInstStreamWaveReadHop::CInstStreamWaveReadHop(int typeId, CSynth* synth, CInstCustom* parent,
                                               int16_t x, int16_t y)
    : CInstStreamWaveAccess(Family(), typeId, synth, parent, x, y)
{
    // The program gets the address of the mask, not its value, so OnRefresh can change the hop
    // without binding again. The block is a separate heap object owned by m_hop, and its address
    // stays the same for the component's life. The mask starts at 0, which reads every sample.
    BindConst("p_hop", m_hop.get());
}

const PrimitiveFamily& CInstStreamWaveReadHop::Family()
{
    return kReadHopFamily;
}

// Also runs when input 0 is refreshed, so a new memory re-reads the hop too. With fewer than three
// inputs the mask keeps its value.
void CInstStreamWaveReadHop::OnRefresh(CallId id)
{
    if (GetInputCount() < 3)
        return;
    // The clamp keeps the shift in range as well as the hop: -1 becomes 0 bits and mask 0, 3 gives
    // mask 7, and 20 becomes 12 bits and mask 4095.
    const int bits = std::clamp(GetInputConnector(2)->R2L_GetInt(id), 0, kMaxHopBits);
    // The audio thread reads the mask meanwhile.
    std::atomic_ref<int32_t>(m_hop->mask).store((1 << bits) - 1, std::memory_order_relaxed);
}

CInstStreamWaveWriteMono::CInstStreamWaveWriteMono(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamWaveAccess(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamWaveWriteMono::Family()
{
    return kWriteMonoFamily;
}

CInstStreamWaveWriteStereo::CInstStreamWaveWriteStereo(int typeId, CSynth* synth,
                                                       CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamWaveAccess(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamWaveWriteStereo::Family()
{
    return kWriteStereoFamily;
}

CInstStreamWaveArrayRead::CInstStreamWaveArrayRead(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamWaveAccess(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamWaveArrayRead::Family()
{
    return kArrayReadFamily;
}

void CInstStreamWaveArrayRead::L2R_ReLinkAll(CallId id, int16_t input)
{
    // Refreshes is true for any input here, so the re-link needs its own test for input 0. Calling
    // CInst directly passes over CInstStreamWaveAccess's version, which would refresh the array a
    // second time.
    if (input == 0)
        Refresh(id);
    CInst::L2R_ReLinkAll(id, input);
}
