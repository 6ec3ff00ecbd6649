#pragma once
// A poly section's per-sample code written again so that one call runs two voice blocks,
// their instructions alternating. Each block's sample is one long chain of dependent
// steps (oscillator, filter, level); two blocks side by side give the processor two
// independent chains to overlap, where one call a block leaves it waiting on each step.
//
// The late block is the section's own bytes: xmm0 to xmm7, eax, the counter in ecx, its
// table pointer in rcx and its data block at rbp. The early block is each instruction
// again on the registers eight up: xmm8 to xmm15, r10d for eax, r11d for the counter,
// r8 for a table pointer, and its data block at r9 for rbp. Every instruction of one
// block reads and writes only that block's registers and data (and absolute addresses,
// which both read), so each computes what a call of the section for it computes: the
// same operations on the same values, bit for bit.
//
// Only code that can be seen through is paired (anything else leaves the section
// unpaired, and the voice loop calls it once a block):
//   - SSE instructions on xmm registers with no REX prefix (the dialect names xmm0 to
//     xmm7 only) whose memory operand is [rbp+disp] or a table read [rcx+rax*s+disp];
//   - movd eax from an xmm register; mov eax,ecx; add, or, and, sub, xor and cmp of eax
//     with an immediate;
//   - a table pointer's span: push rcx; mov rcx,imm64; ... pop rcx, inside which rcx
//     is the table and outside which it is the counter (never written there);
//   - forward conditional jumps within the body. A block's branch depends on its own
//     counter, so the two blocks may branch apart: the stretch from the flags' first
//     setter to the jump's target runs whole for the early block, then whole for the
//     late one, each copy jumping within itself.
//
// The pair section's contract with the voice loop that calls it (VoiceLoopCode.h): rdx
// is the late block's data, r9 the early block's, ecx the main sample counter. It
// returns the late block's value in xmm0 and the early block's in xmm8. It leaves rbx,
// rsi, rdi, rdx, rcx, r9 and rbp as it found them and may change rax, r8, r10, r11,
// every xmm register and the flags.
#include "platform/win/WinTypes.h"

#include <vector>

struct VoicePairSource {
    const BYTE* body = nullptr; // the section's code between its head and its tail
    int length = 0;
    int samplePosOffset = 0; // where a voice block keeps the sample its voice began at
};

// Writes the whole pair section for `source` (frame, head, paired body, tail) to `out`;
// false where the body cannot be paired, `out` then of no use.
bool WriteVoicePairCode(const VoicePairSource& source, std::vector<BYTE>& out);
