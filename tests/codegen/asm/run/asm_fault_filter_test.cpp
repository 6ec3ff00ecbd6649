// Faults of compiled code: caught when the faulting instruction lies in a code buffer,
// again and again, with the caller's x87 and SSE state back; every other fault goes to
// the handler that was there before; the process-wide record and the crash report.
#include "CompiledCodeTestSupport.h"

#include "tests/codegen/asm/text/AsmTestSupport.h"
#include "codegen/asm/text/AsmDisassembler.h"
#include "codegen/asm/run/AsmFaultFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <xmmintrin.h>

namespace {

void ExitOnFault(int)
{
    _exit(42);
}

// The instruction of `code` at which `text` (assembled alone) begins.
const BYTE* Find(const TestCode& code, const char* text)
{
    auto image = Assembled(text);
    const std::string needle(reinterpret_cast<const char*>(image->GetSectionData(1)),
                             size_t(image->GetSectionSize(1)));
    const std::string haystack(reinterpret_cast<const char*>(code.Data()), size_t(code.Size()));
    const size_t at = haystack.find(needle);
    EXPECT_NE(at, std::string::npos) << text;
    return code.Data() + at;
}

TEST(AsmFaultFilter, FaultsInCompiledCodeComeBackToTheRecoveryPoint)
{
    const struct {
        const char* text;
        const char* faulting;
        int signal;
    } cases[] = {
        {"mov eax,0; fld1; fld1; mov eax,[eax];", "mov eax,[eax];", SIGSEGV},
        {"xor edx,edx; mov eax,7; mov ecx,0; fldz; idiv ecx;", "idiv ecx;", SIGFPE},
    };
    const uint16_t callerWord = 0x37F;
    asm volatile("fldcw %0" : : "m"(callerWord));
    const unsigned int mxcsr = _mm_getcsr();
    for (int round = 0; round < 2; ++round) { // a second fault is caught as the first
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            auto part = Assembled(c.text);
            TestCode code({part.get()});
            TestDataBlock block;
            AsmFault fault;
            EXPECT_FALSE(RunWithAsmFaultRecovery([&] { code.Run(block); }, fault));
            EXPECT_EQ(fault.faultAddress, Find(code, c.faulting));
            EXPECT_EQ(fault.codeStart, code.Data());
            EXPECT_EQ(fault.codeSize, code.Size());
            EXPECT_EQ(fault.signal, c.signal);
            uint16_t word = 0, status = 0;
            asm volatile("fnstcw %0" : "=m"(word));
            asm volatile("fnstsw %0" : "=m"(status));
            EXPECT_EQ(word, callerWord);
            EXPECT_EQ((status >> 11) & 7, 0) << "x87 stack left as the code had it";
            EXPECT_EQ(_mm_getcsr(), mxcsr);
        }
    }
    // Code that returns passes through, and the recovery point goes with the run.
    auto good = Assembled("mov [rbp+12528],ecx;");
    TestCode code({good.get()});
    TestDataBlock block;
    AsmFault fault;
    EXPECT_TRUE(RunWithAsmFaultRecovery([&] { code.Run(block, 9); }, fault));
    EXPECT_EQ(*block.At<int32_t>(12528), 9);
}

// One recovery point serves a run of samples: after the fault the run goes on, every
// sample is handed on, and the code is not called again while the fault is recorded.
TEST(AsmFaultFilter, RunOfSamplesSkipsCodeOnceAFaultIsRecorded)
{
    ClearAsmFaultRecord();
    // Counts its calls at 12528 and faults in sample 5.
    auto part = Assembled("inc [rbp+12528]; cmp ecx,5; jne fine; mov eax,0; mov eax,[eax]; fine:");
    TestCode code({part.get()});
    TestDataBlock block;
    DebugLogCapture log;
    struct {
        int sample = 0;
        int handedOn = 0;
        int recoveries = 0;
    } run;
    const int count = 10;
    while (run.sample < count) {
        AsmFault fault;
        if (RunWithAsmFaultRecovery(
                [&] {
                    for (; run.sample < count; ++run.sample) {
                        if (!IsAsmFaultRecorded())
                            code.Run(block, run.sample);
                        ++run.handedOn;
                    }
                },
                fault))
            break;
        ++run.recoveries;
        EXPECT_EQ(AsmFaultFilter(fault.codeStart, fault.codeSize, fault.faultAddress), 1);
        ++run.handedOn;
        ++run.sample;
    }
    EXPECT_EQ(run.recoveries, 1);
    EXPECT_EQ(run.handedOn, count);
    EXPECT_EQ(*block.At<int32_t>(12528), 6); // samples 0 to 5
    const AsmFaultRecord record = GetAsmFaultRecord();
    EXPECT_EQ(record.codeStart, code.Data());
    EXPECT_EQ(record.codeSize, code.Size());
    EXPECT_EQ(record.faultAddress, Find(code, "mov eax,[eax];"));
    CString line;
    line.Format("Assembler Exception at 0x%p\r\n", record.faultAddress);
    EXPECT_EQ(log.Text(), line.GetString());

    // The report lists the code before the fault, then marks the faulting instruction.
    const CString report = FormatAsmCrashReport(record);
    const int offset = int(static_cast<const BYTE*>(record.faultAddress) - record.codeStart);
    const CString expected = CString("Stream assmembler code caused a crash\r\n") +
                             DisassembleCode(code.Data(), offset, 0, 400) + ">>>  " +
                             DisassembleCode(code.Data(), code.Size(), offset, 60);
    EXPECT_STREQ(report, expected);
    EXPECT_NE(std::string(report.GetString()).find(">>>  mov eax,[eax];"), std::string::npos);
    ClearAsmFaultRecord();
    EXPECT_FALSE(IsAsmFaultRecorded());
    EXPECT_EQ(GetAsmFaultRecord().codeStart, nullptr);
    EXPECT_STREQ(FormatAsmCrashReport(GetAsmFaultRecord()), "");
}

TEST(AsmFaultFilter, ReportWindowAroundTheFault)
{
    std::vector<BYTE> code(200, 0x99); // cdq, one byte each
    const auto report = [&](int offset) {
        return std::string(FormatAsmCrashReport({code.data(), 200, code.data() + offset}).GetString());
    };
    const std::string header = "Stream assmembler code caused a crash\r\n";
    EXPECT_EQ(report(0), header + ">>>  " + DisassembleCode(code.data(), 200, 0, 60).GetString());
    EXPECT_EQ(report(150), header + DisassembleCode(code.data(), 150, 50, 400).GetString() + ">>>  " +
                               DisassembleCode(code.data(), 200, 150, 60).GetString());
    // Instructions 50 to 149 before the mark, then 150 to 199.
    const std::string around = report(150);
    EXPECT_EQ(std::count(around.begin(), around.end(), '\n'), 1 + 100 + 50);
    EXPECT_EQ(report(200), header); // outside the buffer
    EXPECT_EQ(report(-1), header);
}

// A fault outside every code buffer is not ours: the handler installed before takes it.
TEST(AsmFaultFilterDeathTest, OtherFaultsReachThePreviousHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fault in ordinary code, inside a recovery point.
    EXPECT_EXIT(
        {
            signal(SIGSEGV, ExitOnFault);
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            AsmFault fault;
            RunWithAsmFaultRecovery([&] { *static_cast<volatile int*>(page) = 1; }, fault);
            _exit(0);
        },
        testing::ExitedWithCode(42), "");
    // A fault in compiled code on a thread without a recovery point.
    EXPECT_EXIT(
        {
            signal(SIGSEGV, ExitOnFault);
            InstallAsmFaultHandler();
            auto part = Assembled("mov eax,0; mov eax,[eax];");
            TestCode code({part.get()});
            TestDataBlock block;
            code.Run(block);
            _exit(0);
        },
        testing::ExitedWithCode(42), "");
}

} // namespace
