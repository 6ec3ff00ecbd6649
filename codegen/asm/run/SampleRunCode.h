#pragma once
// Per-sample code written again as one run of samples, which RunCompiledSamples
// (CompiledCodeCall.h) enters once for all of them. Per-sample code is the frame entry,
// a body and the frame exit; its run keeps the entry and the exit and loops over the
// body:
//
//     entry
//     head:  done stored in the run; ecx the counter; rdx and rbp the data block;
//            xmm6 and xmm7 zero
//     body
//     call the run's step (the sample's channels written, done counted on), jl head
//     exit
//
// so that a sample pays neither the entry's saves nor a call of the code, and the body
// finds what a call of the per-sample code would give it. A second loop follows the
// first, the same but for its step: the step of two channels written while the
// transport stands (a plug-in's stereo output while the host does not play), in line, so
// that its samples pay no call at all. The body's bytes are copied as they are: compiled
// code reaches its data through rbp and absolute addresses and jumps only within itself,
// so it runs the same wherever it lies. x86-64 only.
#include "platform/win/WinTypes.h"

// Where the body lies in per-sample code of `length` bytes.
struct SampleRunBody {
    int start = 0;
    int end = 0;
    int length = 0;
    // Whether the body carries nothing from one sample to the next (every piece of it
    // said so), so that a pass of it may take four consecutive samples, one a lane.
    bool carriesNothing = false;
};

// Where a run's second loop begins, as a byte offset in it, and its length.
struct SampleRunLayout {
    int twoChannelLoop = 0;
    int length = 0;
};

#if defined(__x86_64__)
// The bytes of the run made of per-sample code of `length` bytes.
int SampleRunCodeSize(int length);

// Writes the run of `code` to `out`, which has room for SampleRunCodeSize(body.length)
// bytes.
SampleRunLayout WriteSampleRunCode(const BYTE* code, const SampleRunBody& body, BYTE* out);

// A run of four-sample passes: the same head and step call around a body whose every
// piece carries nothing from one sample to the next, so that its lanes hold four
// consecutive samples, in one loop (RunCompiledSamples picks the steps that write four
// samples). The pass's contract with the body:
//   - at the head, as for one sample: `done` stored (the pass's first sample), ecx the
//     counter of that first sample, rdx and rbp the data block, xmm6 and xmm7 zero;
//   - lane i of every stream slot stands for sample done + i; a host input's four-sample
//     form loads four consecutive host samples, one a lane, and the step stores the four
//     lanes of every channel's source as four consecutive samples;
//   - nothing in the body reads the sample counter, the sample or musical position, or
//     another lane: the pieces that could are never judged to carry nothing;
//   - a fault in a pass leaves `done` at the pass's first sample, so the samples counted
//     done are exact to the pass;
//   - only whole passes run here: the remainder of a run and any run an event splits off
//     before four samples are done take the one-sample run.
// The bytes of the run made of four-sample code of `length` bytes.
int SampleGroupRunCodeSize(int length);
// Writes the run of four-sample `code` to `out`, which has room for
// SampleGroupRunCodeSize(body.length) bytes; answers its length.
int WriteSampleGroupRunCode(const BYTE* code, const SampleRunBody& body, BYTE* out);

// A run of pair passes (SamplePairCode.h): the run of four-sample passes with the pair
// head after the head, around a pair body (`code` holds the frame entry, the pair body
// from body.start to body.end and the frame exit); RunCompiledSamples picks the steps that
// write eight samples.
int SamplePairRunCodeSize(int length);
int WriteSamplePairRunCode(const BYTE* code, const SampleRunBody& body, BYTE* out);
#endif
