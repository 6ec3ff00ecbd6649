#pragma once
// A fault in compiled code as the audio path records it: code that loads through a null
// pointer at offset 2 runs under the fault recovery, and the fault filter records it.
#include "codegen/asm/run/AsmFaultFilter.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/run/CompiledCodeCall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Runs the faulting code and records the fault; the code is returned, so that the report
// may list it for as long as the caller keeps it.
inline std::unique_ptr<CExecutableBuffer> FaultInCompiledCode()
{
    const BYTE bytes[] = {0x31, 0xC0,  // xor eax,eax
                          0x8B, 0x00,  // mov eax,[rax]
                          0xC3};       // ret
    auto buffer = CExecutableBuffer::Create(int(sizeof bytes));
    std::memcpy(buffer->Data(), bytes, sizeof bytes);
    buffer->Seal();
    std::vector<BYTE> block(16384);
    AsmFault fault;
    EXPECT_FALSE(RunWithAsmFaultRecovery(
        [&] { CallCompiledCode(buffer->Data(), 0, block.data()); }, fault));
    AsmFaultFilter(fault.codeStart, fault.codeSize, fault.faultAddress);
    EXPECT_EQ(fault.faultAddress, buffer->Data() + 2);
    return buffer;
}
