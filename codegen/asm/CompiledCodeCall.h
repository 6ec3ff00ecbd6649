#pragma once
// The one way into compiled code. The code keeps the dialect's own convention: the
// sample counter arrives in ecx and the data block in rdx (edx on 32-bit x86), and its
// entry snippet saves xmm6 and xmm7 in the data block. The call saves every general
// register the code may change that the caller relies on, so that no user text can
// corrupt the caller's registers, and runs the code with the x87 control word 0x27F
// (53-bit precision, round to nearest, every exception masked), putting the caller's
// back afterwards.
#include <cstdint>

extern "C" void CallCompiledCode(const void* code, int32_t sampleCounter, void* dataBlock);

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
#endif
