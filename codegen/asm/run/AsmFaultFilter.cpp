/*
 * Runs assembled machine code so that a hardware fault inside it comes back as a failed call
 * instead of ending the process. RunWithAsmFaultRecovery puts a recovery point on the calling
 * thread, and the signal handler jumps back to it when the faulting instruction lies in a
 * registered code range; other faults go to the handler that was there before. Separately, one
 * process-wide record keeps the last fault passed to AsmFaultFilter, from which a crash report
 * with a disassembly can be written.
 */
#include "codegen/asm/run/AsmFaultFilter.h"

#include "codegen/asm/text/AsmDisassembler.h"
#include "codegen/asm/run/CodeRangeRegistry.h"
#include "platform/win/DebugLog.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <iterator>
#include <mutex>
#include <ucontext.h>

namespace {

// --- The process-wide record ------------------------------------------------------------

std::atomic<const BYTE*> g_codeStart{nullptr};
std::atomic<int32_t> g_codeSize{0};
// Non-null means a fault is recorded. It is stored after the start and size, with release order,
// so a reader that acquires it also sees the values that belong to it.
std::atomic<const void*> g_faultAddress{nullptr};

// --- Recovery points and the signal handler -------------------------------------------

struct RecoveryPoint {
    sigjmp_buf jump;
    AsmFault fault;
    RecoveryPoint* previous = nullptr;
};

// The innermost active recovery point of this thread; null outside RunWithAsmFaultRecovery.
thread_local RecoveryPoint* t_point = nullptr;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
// Same index as kSignals.
struct sigaction g_previous[std::size(kSignals)];

const void* InstructionPointer(void* context)
{
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#else
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_EIP]);
#endif
}

// Hands the signal to the handler installed before ours, as the system would have.
void ChainToPrevious(int signal, siginfo_t* info, void* context)
{
    const struct sigaction* previous = nullptr;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal)
            previous = &g_previous[i];
    }
    if (!previous)
        return;
    if (previous->sa_flags & SA_SIGINFO) {
        if (previous->sa_sigaction)
            previous->sa_sigaction(signal, info, context);
        return;
    }
    if (previous->sa_handler == SIG_IGN)
        return;
    if (previous->sa_handler == SIG_DFL) {
        // The default action, once this handler returns.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        // The signal is blocked while its handler runs, so this one stays pending until the
        // return.
        raise(signal);
        return;
    }
    previous->sa_handler(signal);
}

// Only a fault whose instruction lies in a code buffer, on a thread with a recovery
// point, is ours. The buffer is looked up first: it takes no lock and touches no
// thread-local storage, which may not be set up on a thread that never ran code.
void OnFaultSignal(int signal, siginfo_t* info, void* context)
{
    const void* pc = InstructionPointer(context);
    CodeRange range;
    if (FindCodeRange(pc, range)) {
        if (RecoveryPoint* point = t_point) {
            // Filled in before the jump, which does not return.
            point->fault = AsmFault{range.start, range.size, pc, signal};
            siglongjmp(point->jump, 1);
        }
    }
    ChainToPrevious(signal, info, context);
}

struct FpuState {
    uint16_t control;
    uint32_t mxcsr;
};

FpuState SaveFpuState()
{
    FpuState state;
    asm volatile("fnstcw %0" : "=m"(state.control));
    asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
    return state;
}

// The x87 stack as faulting code left it is emptied.
void RestoreFpuState(const FpuState& state)
{
    // fninit also resets the control word, so the saved one has to be loaded after it.
    asm volatile("fninit");
    asm volatile("fldcw %0" : : "m"(state.control));
    asm volatile("ldmxcsr %0" : : "m"(state.mxcsr));
}

// Takes the point off the thread on a normal return and after a fault alike, so nested runs fall
// back to the outer point. The constructor only links; the point becomes active later.
class PointScope {
public:
    explicit PointScope(RecoveryPoint& point) : m_point(point) { point.previous = t_point; }
    ~PointScope() { t_point = m_point.previous; }
    PointScope(const PointScope&) = delete;
    PointScope& operator=(const PointScope&) = delete;

private:
    RecoveryPoint& m_point;
};

} // namespace

AsmFaultRecord GetAsmFaultRecord()
{
    AsmFaultRecord record;
    record.faultAddress = g_faultAddress.load(std::memory_order_acquire);
    record.codeStart = g_codeStart.load(std::memory_order_relaxed);
    record.codeSize = g_codeSize.load(std::memory_order_relaxed);
    return record;
}

bool IsAsmFaultRecorded()
{
    return g_faultAddress.load(std::memory_order_relaxed) != nullptr;
}

void ClearAsmFaultRecord()
{
    g_faultAddress.store(nullptr, std::memory_order_release);
    g_codeStart.store(nullptr, std::memory_order_relaxed);
    g_codeSize.store(0, std::memory_order_relaxed);
}

// The signal handler does not come here: it leaves the fault in the recovery point, and the record
// changes only when this is called with it.
int AsmFaultFilter(const void* codeStart, int32_t codeSize, const void* faultAddress)
{
    g_codeStart.store(static_cast<const BYTE*>(codeStart), std::memory_order_relaxed);
    g_codeSize.store(codeSize, std::memory_order_relaxed);
    g_faultAddress.store(faultAddress, std::memory_order_release);
    CString line;
    line.Format("Assembler Exception at 0x%p\r\n", faultAddress);
    OutputDebugStringA(line.GetString());
    return 1;
}

void InstallAsmFaultHandler()
{
    // A second installation would save OnFaultSignal as its own predecessor, and chaining would
    // then never end.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_sigaction = OnFaultSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &action, &g_previous[i]);
    });
}

// After a fault the frames of `body` are dropped without running destructors, so it must hold
// nothing there that needs cleanup. `fault` is written only when the result is false.
bool RunWithAsmFaultRecovery(void (*body)(void*), void* context, AsmFault& fault)
{
    InstallAsmFaultHandler();
    RecoveryPoint point;
    const FpuState state = SaveFpuState();
    const PointScope scope(point);
    // The 1 saves the signal mask too; the jump restores it, which unblocks the signal for the
    // next fault.
    if (sigsetjmp(point.jump, 1) != 0) {
        RestoreFpuState(state);
        fault = point.fault;
        return false;
    }
    // Only now is the jump buffer filled, so a fault may use it.
    t_point = &point;
    body(context);
    return true;
}

CString FormatAsmCrashReport(const AsmFaultRecord& record)
{
    if (!record.faultAddress)
        return CString();
    CString report = "Stream assmembler code caused a crash\r\n";
    const BYTE* fault = static_cast<const BYTE*>(record.faultAddress);
    if (!record.codeStart || fault < record.codeStart || fault >= record.codeStart + record.codeSize)
        return report;
    const int offset = int(fault - record.codeStart);
    // At offset 250 the call gets size 250 and start 150; at offset 60, size 60 and start 0.
    if (offset > 0)
        report += DisassembleCode(record.codeStart, offset, offset > 100 ? offset - 100 : 0, 400);
    report += ">>>  ";
    report += DisassembleCode(record.codeStart, record.codeSize, offset, 60);
    return report;
}
