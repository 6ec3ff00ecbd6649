/*
 * Joins assembler pieces into the per-sample text for the requested target, formatting the buffer
 * sizes into the short pieces between the fixed ones. The pieces of one target depend on each
 * other: registers pushed in the first are popped in the last, and the counter stays in eax
 * between them, so they must be joined in order and never mixed across targets.
 */
#include "devices/code/DeviceInputCodeTexts.h"

namespace device_code {

namespace {

// Masking equals wrapping only for a power of two: with 16384 floats the mask is 16383, so a
// counter at 16382 steps to 16384 and becomes 0.
static_assert((kDirectSoundRingFloats & (kDirectSoundRingFloats - 1)) == 0,
              "the DirectSound input masks its counter to the ring");

// The split falls at the channel step because its byte count is a formatted number; head and tail
// are joined unchanged.
struct AsioPieces {
    const char* loopHead;
    const char* channelStep; // advances the channel pointer by one channel buffer
    const char* loopTail;
};

const char kAsioDeclarations[] =
    "__const p_counter;__const p_bufferSize;__const p_buffer;__const p_outputsByteSize;";
const char kAsioOutputs[] = "float outs[%d];";

// The 64-bit step adds at full width, so channel buffers anywhere in the address space
// are reached.
const AsioPieces kAsio64 = {
    "mov rax,p_counter;mov eax,[rax];push rbx;push rcx;push rdx;mov rdx,p_outputsByteSize;"
    "mov edx,[rdx];mov rcx,p_buffer;mov ebx,0;processChannel:cmp ebx,edx;jnl doneChannels;"
    "fld [rax*4+rcx];fst outs[rbx]; fst outs[rbx+4 byte]; fst outs[rbx+8 byte]; fstp outs[rbx+12 byte];",
    "add rcx,%d;",
    "add ebx,16;jmp processChannel;doneChannels:inc eax;mov rcx,p_bufferSize;cmp eax,[rcx];"
    "jl writeCounter;mov eax,0;writeCounter:mov rcx,p_counter;mov [rcx],eax;pop rdx;pop rcx;"
    "pop rbx;",
};

// The loop compares ebx with the outputs' byte size before each channel, so a size of 32 copies
// two channels and 0 copies none. Either way it leaves through doneChannels, where the pops
// balance the pushes. With a block length of 256, a counter of 255 steps to 256, fails the jl and
// is stored as 0.
const AsioPieces kAsio32 = {
    "mov eax,[p_counter];push ecx;push ebx;mov ecx,p_buffer;mov ebx,0;processChannel:"
    "cmp ebx,[p_outputsByteSize];jnl doneChannels;fld [eax*4+ecx];fst outs[ebx]; "
    "fst outs[ebx+4 byte]; fst outs[ebx+8 byte]; fstp outs[ebx+12 byte];",
    "add ecx,%d;",
    "add ebx,16;jmp processChannel;doneChannels:pop ebx;pop ecx;inc eax;cmp eax,[p_bufferSize];"
    "jl writeCounter;mov eax,0;writeCounter:mov [p_counter],eax;",
};

// The body ends with the advanced, still unmasked counter in eax. The mask has to go between body
// and store, or a value past the ring would be written back.
struct DirectSoundPieces {
    const char* body;
    const char* store;
};

const char kDirectSoundMask[] = "and eax,%d;";

const DirectSoundPieces kDirectSound64 = {
    "__const p_counter;__const p_bufferSize;__const p_buffer;mov rax,p_counter;mov eax,[rax];"
    "push rcx;mov rcx,p_buffer;fld [rax*4+rcx]; fst out0[0]; fst out0[1]; fst out0[2]; "
    "fstp out0[3];fld [rax*4+rcx+4]; fst out1[0]; fst out1[1]; fst out1[2]; fstp out1[3];"
    "add eax,2;",
    "mov rcx,p_counter;mov [rcx],eax;pop rcx;",
};

const DirectSoundPieces kDirectSound32 = {
    "__const p_counter;__const p_bufferSize;__const p_buffer;mov eax,[p_counter];"
    "fld [rax*4+p_buffer]; fst out0[0]; fst out0[1]; fst out0[2]; fstp out0[3];"
    "fld [rax*4+p_buffer+4]; fst out1[0]; fst out1[1]; fst out1[2]; fstp out1[3];add eax,2;",
    "mov [p_counter],eax;",
};

CString Formatted(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

CString AsioInputCodeText(int target)
{
    // Any target other than kTarget32 gets the 64-bit pieces.
    const AsioPieces& pieces = target == kTarget32 ? kAsio32 : kAsio64;
    CString text(kAsioDeclarations);
    text += Formatted(kAsioOutputs, kAsioChannels);
    text += pieces.loopHead;
    // One channel buffer is 32768 * 4 = 131072 bytes, so this adds 131072 to the channel pointer
    // on each turn of the loop.
    text += Formatted(pieces.channelStep, kAsioChannelBytes);
    text += pieces.loopTail;
    return text;
}

CString DirectSoundInputCodeText(int target)
{
    const DirectSoundPieces& pieces = target == kTarget32 ? kDirectSound32 : kDirectSound64;
    CString text(pieces.body);
    text += Formatted(kDirectSoundMask, kDirectSoundRingFloats - 1);
    text += pieces.store;
    return text;
}

} // namespace device_code
