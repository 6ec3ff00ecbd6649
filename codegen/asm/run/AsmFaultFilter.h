#pragma once
// Faults of compiled code. Code made by the in-process assembler runs inside the host's
// process, so a fault in it must not end the process: sites that run compiled code do
// so inside RunWithAsmFaultRecovery, whose signal handler (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE) acts only when the faulting instruction lies in a registered code buffer and
// a recovery point is set on the faulting thread; every other signal goes on to the
// handler that was installed before.
//
// After a fault the site decides what follows. In the editor (run mode 0) it records
// the fault in the one process-wide record (AsmFaultFilter) and from then on skips
// compiled code while IsAsmFaultRecorded() holds, until opening a device clears the
// record; the engine turns the record into its crash report (FormatAsmCrashReport).
// In the other run modes the record stays untouched and the faulting code is silenced
// by its site until it is compiled again.
//
// A run of samples sets its recovery point once, not per call (each costs a system call
// for the signal mask):
//
//     struct { int sample = 0; } run;             // state read after a fault: memory
//     while (run.sample < count) {
//         AsmFault fault;
//         if (RunWithAsmFaultRecovery([&] {
//                 for (; run.sample < count; ++run.sample) {
//                     if (!IsAsmFaultRecorded())
//                         CallCompiledCode(code, run.sample, dataBlock);
//                     Output(run.sample);
//                 }
//             }, fault))
//             break;
//         AsmFaultFilter(fault.codeStart, fault.codeSize, fault.faultAddress);
//         Output(run.sample++);                   // the call returned, as it were
//     }
//
// A fault leaves the body at once: objects the body made since the recovery point are
// not destroyed, so the body should hold none that own anything.
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <type_traits>

// The process-wide record of the last fault; all zero while none is recorded.
struct AsmFaultRecord {
    const BYTE* codeStart = nullptr; // the buffer whose code faulted
    int32_t codeSize = 0;
    const void* faultAddress = nullptr; // the faulting instruction
};

AsmFaultRecord GetAsmFaultRecord();
// One load: whether a fault is recorded.
bool IsAsmFaultRecorded();
void ClearAsmFaultRecord();
// Records a fault at `faultAddress` in the buffer [codeStart, codeStart + codeSize),
// replacing what the record held, and writes "Assembler Exception at 0x..." to the
// debug log. Returns 1, the verdict that runs the site's recovery.
int AsmFaultFilter(const void* codeStart, int32_t codeSize, const void* faultAddress);

// What a recovery point saw of a fault.
struct AsmFault {
    const BYTE* codeStart = nullptr;
    int32_t codeSize = 0;
    const void* faultAddress = nullptr;
    int signal = 0;
};

// Installs the signal handler (once per process; the first recovery point does it).
void InstallAsmFaultHandler();

// Runs body(context) with a recovery point on this thread. True when it returned;
// false after a fault in compiled code, with `fault` filled in and the x87 state
// (emptied, the caller's control word) and MXCSR as they were when the run began.
bool RunWithAsmFaultRecovery(void (*body)(void*), void* context, AsmFault& fault);

template <class Body>
bool RunWithAsmFaultRecovery(Body&& body, AsmFault& fault)
{
    using B = std::remove_reference_t<Body>;
    return RunWithAsmFaultRecovery([](void* b) { (*static_cast<B*>(b))(); }, &body, fault);
}

// The crash report of a record: "Stream assmembler code caused a crash\r\n", then for a
// fault inside its buffer the instructions from up to 100 bytes before the faulting one,
// and ">>>  " before the listing from the faulting instruction on. Empty without a fault.
CString FormatAsmCrashReport(const AsmFaultRecord& record);
