#pragma once
// The test host's call into a plug-in's process on a stack misaligned by 4, as some
// 32-bit hosts make it. Only the 32-bit host has it: an x86-64 host that misaligned the
// stack would break its own ABI, which every plug-in may rely on.
#include "platform/vst3/IAudioProcessor.h"

#include <cstdint>

#if defined(__i386__)
extern "C" int32_t CorvaneCallOffBy4(void* function, void* first, void* second);
#endif

// Whether this build of the host can enter process on a misaligned stack.
constexpr bool kHostCanMisalignTheStack = sizeof(void*) == 4;

// processor.process(data), entered with the stack 4 bytes off its 16-byte alignment; a
// Vst3HostError where the host cannot do that.
vst3::tresult ProcessOnMisalignedStack(vst3::IAudioProcessor& processor, vst3::ProcessData& data);
