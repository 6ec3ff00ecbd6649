#pragma once
// The loop a summing poly end point runs in the main per-sample code: it calls the poly
// section's code once for every voice block and adds up what the blocks' lanes in use
// hold on the section's poly input. Written as machine code rather than assembler text,
// since it keeps the sum in a register the dialect has no name for. x86-64 only.
//
// The contract between the loop and the section code it calls:
//   - The loop calls the section with rdx = the voice block's data. The section's own
//     frame moves rdx into rbp (its data block) and restores rbp before it returns.
//   - The section leaves rbx, rsi, rdi and rdx as it found them: the loop keeps the
//     blocks still to visit in ebx, the section's entry in rsi, the block table in rdi
//     and the block it has just run in rdx. The loop therefore reads the block's lane
//     mask and poly value through rdx, and never has to swap rbp with it.
//   - The section leaves xmm8 to xmm15 alone. It is built only from assembler text,
//     whose dialect names xmm0 to xmm7 only, and calls nothing outside compiled code,
//     so the running sum stays in xmm8 across every call instead of going through
//     memory. The section may change xmm0 to xmm7, the flags and rax, rcx is restored.
//   - The section returns its block's value on the poly input in xmm0 (it also stores
//     it in the block's slot, as any piece's output). The value is the last thing the
//     section computes, so the register carry of its code usually leaves it in xmm0
//     already; reading it back from the slot would put a store and a load of the same
//     16 bytes on every block's dependency chain. A section with no code of its own
//     returns zero there.
//   - The lane mask of a block (all bits for a lane in use) is applied once, to the
//     block's poly value, after its section has run: lanes not in use add 0.
//   - Where the section has a pair form (VoicePairCode.h), the loop takes the blocks two
//     a call while two are left, the late block in rdx and the early one in r9, and the
//     rest one a call. The pair form changes every xmm register, so the sum waits on the
//     stack across its call, and r8 to r11, which it may change, are saved around the
//     whole loop. The pair entry is read before every pair: the section is rebuilt.
//
// The result equals the assembler form's bit for bit: blocks are visited from the last
// table entry to the first and each masked value is added with the same operand order
// (masked + sum), starting from +0, in pairs as one a call. The sum reaches the end point's output slot once,
// after the last block; the hop form leaves it as it was on the samples it skips.
#include "platform/win/WinTypes.h"

#include <cstdint>

struct VoiceLoopTargets {
    const BYTE* const* sectionEntry = nullptr; // read every sample: the section is rebuilt
    const BYTE* const* pairEntry = nullptr;    // the pair form, null where there is none
    const int32_t* blockCount = nullptr;
    BYTE* const* blocks = nullptr;              // the voice block table, last entry first
    const int32_t* hopMask = nullptr;           // runs only where (counter & mask) == 0
    int32_t maskOffset = 0;                     // the lane mask in a voice block
    int32_t outOffset = 0;                      // the output slot in the main data block
    bool combineLanes = true;                   // every lane gets the sum of all four
};

// Room enough for any loop.
constexpr int kVoiceLoopCodeRoom = 256;

#if defined(__x86_64__)
// Writes the loop to `out` (kVoiceLoopCodeRoom bytes); answers its length.
int WriteVoiceLoopCode(const VoiceLoopTargets& targets, BYTE* out);
#endif
