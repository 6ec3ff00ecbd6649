#pragma once
// The one way into compiled code. The code keeps the dialect's own convention: the
// sample counter arrives in ecx and the data block in rdx (edx on 32-bit x86), and its
// entry snippet saves xmm6 and xmm7 in the data block. The call saves every general
// register the code may change that the caller relies on, so that no user text can
// corrupt the caller's registers, and runs the code with the x87 control word 0x27F
// (53-bit precision, round to nearest, every exception masked), putting the caller's
// back afterwards.
#include <cstddef>
#include <cstdint>

extern "C" void CallCompiledCode(const void* code, int32_t sampleCounter, void* dataBlock);

// Where one output channel's value goes: lane 0 of `source`, every sample, to `dest`
// advanced by the run's stride.
struct CompiledRunChannel {
    const float* source;
    float* dest;
};

// A run of samples with nothing else due between them. For each of `count` samples
// from `done` on: the code's body with the counter `counter + done`; each channel's value
// stored in (or, with `add`, added to) its destination at `done * strideBytes`; while
// `ppq` is set (the transport plays) `*ppq` advances by `ppqStep` and the sample position
// by 1, their float copies following in `*ppqCopy` and `*framePosition` (the position of
// the next sample is `samplePosition + done`); then `done` counts on. `done` is current
// in memory at every sample's body, so after a fault it tells how many samples finished
// before the faulting one. `code` is code written as a run (SampleRunCode.h) and
// `twoChannelCode` its second loop, or null; `step` is the run's own, set by
// RunCompiledSamples. With `fourSamples` the code is a run of four-sample passes
// (WriteSampleGroupRunCode): each pass takes four samples, one a lane, and stores all four
// lanes of each channel's source as the samples from `done` on, `strideBytes` apart;
// `count - done` is then a multiple of four. With `fourSamples` 2 the code is a run of
// pair passes (SamplePairCode.h), each of eight samples in two groups of four: the channel
// list holds every channel twice, first the early group's source (in its copy of the data
// block, `earlyGroupOffset` bytes from the data block, where the body writes it) with the
// channel's destination, then the late group's with the destination four samples on;
// `count - done` is a multiple of eight.
struct CompiledSampleRun {
    const void* code;
    void* data;
    const CompiledRunChannel* channels;
    float* framePosition;
    double* ppq;
    float* ppqCopy;
    double ppqStep;
    int32_t channelCount;
    int32_t strideBytes;
    int32_t counter;
    int32_t done;
    int32_t count;
    int32_t samplePosition;
    bool add;
    const void* step;
    const void* twoChannelCode;
    int32_t fourSamples;
    intptr_t earlyGroupOffset;
};

#if defined(__x86_64__)
// The per-sample loop's way in: one entry for a run of samples. Calls the code with
// `sampleCounter`, then `next(context)`, which does what the loop does between two
// samples and answers the counter of the next sample, or a negative number to stop; the
// saves and the control word are paid once per run. The callback runs under the code's
// x87 control word (only x87 arithmetic, which x86-64 C++ uses for long double alone,
// would notice), with the same registers kept as for any call.
using CompiledCodeNext = int64_t (*)(void* context);
extern "C" void CallCompiledCodeEach(const void* code, void* dataBlock, CompiledCodeNext next,
                                     void* context, int32_t sampleCounter);

// The assembly source addresses the record by these offsets.
static_assert(offsetof(CompiledSampleRun, channels) == 16 && offsetof(CompiledSampleRun, ppq) == 32 &&
              offsetof(CompiledSampleRun, ppqStep) == 48 &&
              offsetof(CompiledSampleRun, channelCount) == 56 &&
              offsetof(CompiledSampleRun, counter) == 64 && offsetof(CompiledSampleRun, count) == 72 &&
              offsetof(CompiledSampleRun, samplePosition) == 76 &&
              offsetof(CompiledSampleRun, add) == 80 && offsetof(CompiledSampleRun, step) == 88 &&
              offsetof(CompiledSampleRun, twoChannelCode) == 96 &&
              offsetof(CompiledSampleRun, fourSamples) == 104 &&
              offsetof(CompiledSampleRun, earlyGroupOffset) == 112 &&
              sizeof(CompiledRunChannel) == 16);
// Enters the run's code once for all its samples, under the same saves and control word
// as CallCompiledCode.
extern "C" void RunCompiledSamples(CompiledSampleRun* run);

// The machine code a run's loops are made of (SampleRunCode.h copies it): the head that
// begins every sample, the call of the step between samples, and the second loop's step.
extern "C" const unsigned char SampleRunHead[], SampleRunHeadEnd[], SampleRunStep[], SampleRunStepEnd[],
    SampleRunTwoStep[], SampleRunTwoStepEnd[];
// A pair pass's head after the run's, and the switches of rbp to the early group's copy
// of the data block and back (SamplePairCode.h).
extern "C" const unsigned char SamplePairHead[], SamplePairHeadEnd[], SamplePairEarlyBase[],
    SamplePairEarlyBaseEnd[], SamplePairLateBase[], SamplePairLateBaseEnd[];
#endif
