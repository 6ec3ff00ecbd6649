// Assembling and the wave tables from many threads at once: one assembly at a time
// (with nested parses inside it), and one build of each table, complete when handed out.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/image/CVarScalar.h"
#include "codegen/asm/image/WaveTables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Expands every "cdq" into a nested text that declares a variable of its thread's name.
class ExpandingSink : public IAsmInstructionSink {
public:
    // Runs in the middle of the outer assembly, on its thread. Variable 0 is the one the outer
    // text declared before its cdq, so thread 0 parses "float va_expanded; ret;" here.
    void OnInstruction(CAsmCompiler& compiler, const AsmInstruction& row) override
    {
        // The nested text holds no cdq, so an expansion can't start another one.
        if (std::string(row.mnemonic) != "cdq")
            return;
        const CString name = compiler.Image().GetVariable(0)->GetName();
        ParseAssemblerText("float " + name + "_expanded; ret;", true);
    }
};

TEST(AsmConcurrency, AssembliesOnManyThreadsKeepTheirOwnState)
{
    // One sink serves all the threads. It has no fields, so calls share nothing through it.
    ExpandingSink sink;
    IAsmInstructionSink* previous = SetAsmInstructionSink(&sink);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            const CString name = CString("v") + char('a' + t);
            for (int round = 0; round < 50; ++round) {
                int position = 0;
                // Rounds 4, 9, 14 and so on declare the name a second time and must fail, so
                // failed assemblies are mixed in with good ones on every thread.
                const bool bad = round % 5 == 4;
                const CString text = "float " + name + " = " + char('0' + t) + "; cdq;" +
                                     (bad ? " float " + name + ";" : CString());
                auto image = AssembleCode(text, 2, &position);
                if (bad) {
                    // The error must point at the second "float". In "float va = 0; cdq; float
                    // va;" the search finds the space at 18, so the position must be 19.
                    wrong += !image->IsFailed() || position != text.Find(" float ", 2) + 1;
                    continue;
                }
                const auto* v = dynamic_cast<const CVarFloat*>(image->FindVariable(name));
                // The null test comes before GetLane, so a missing variable counts as wrong
                // instead of crashing. Exactly two variables may exist, the thread's own and its
                // expansion; one leaked from another thread would make three.
                wrong += image->IsFailed() || !v || v->GetLane(0) != float(t) ||
                         !image->FindVariable(name + "_expanded") ||
                         image->GetVariableCount() != 2;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Put back only after every join, because the sink lives on this stack frame.
    SetAsmInstructionSink(previous);
    EXPECT_EQ(wrong, 0);
}

TEST(AsmConcurrency, FirstRequestsForATableBuildItOnce)
{
    SetNoWaveTableFiles(true); // this program writes no cache files
    // Sized before the threads start, so each writes its own element without a lock and nothing
    // reallocates.
    std::vector<const void*> seen(8);
    std::vector<float> firstHarmonic(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &seen, &firstHarmonic] {
            seen[size_t(t)] = GetWaveTableAddress(t % 2 ? "triangle" : "sawtooth");
            const float* table = static_cast<const float*>(seen[size_t(t)]);
            // Read at once in the requesting thread, not after the joins, so a table handed out
            // before it was filled can be noticed.
            firstHarmonic[size_t(t)] = table[kWaveTableRowLength + 512];
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t) {
        // Even threads are compared with thread 0 and odd ones with thread 1, so thread 5 must
        // have the address thread 1 got.
        EXPECT_EQ(seen[size_t(t)], seen[size_t(t % 2)]);
        EXPECT_GT(firstHarmonic[size_t(t)], 0.0f);
    }
}

} // namespace
