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
