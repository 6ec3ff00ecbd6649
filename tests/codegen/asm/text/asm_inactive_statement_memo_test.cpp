// The statement loop passes over a statement of the other target's section that it has
// read whole before under the same state. Texts that repeat such statements, change the
// name tables and the sections between them, and hide ";" in comments read exactly as
// where nothing is kept: the same actions with the same texts in the same order, the
// same result and the same stop.
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"
#include "tests/support/SeededRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace {

// The same actions, under a state the loop keeps nothing for.
class CAsmUnkeptRecorder : public CAsmRecorder {
public:
    uint64_t StatementStamp() const { return 0; }
};

struct Reading {
    std::string log;
    bool parsed = false;
    ptrdiff_t stop = 0;
};

template <class Recorder> Reading Read(Recorder& recorder, const AsmGrammer<Recorder>& grammar, const std::string& text,
                                       int target)
{
    recorder.ResetParseState();
    recorder.SetImageTarget(target);
    recorder.log.clear();
    const char* first = text.c_str();
    const char* stop = nullptr;
    Reading reading;
    reading.parsed = grammar.Parse(first, first + text.size(), stop);
    reading.log = recorder.log;
    reading.stop = stop - first;
    return reading;
}

// How many of the other target's statements in an action log stood there before.
size_t RepeatedInactiveStatements(const std::string& log)
{
    const std::string mark = "OnInactiveStatement(";
    std::set<std::string> seen;
    size_t count = 0;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        ++count;
        seen.insert(log.substr(at, log.find(") ", at) - at));
    }
    return count - seen.size();
}

// Statements for the other target's sections: some read differently once a name is
// declared or in the other code, some are malformed, some hold a ";" in a comment.
constexpr const char* kInactive[] = {
    "mov eax,cnt;\n", "mov eax,zz;\n", "mov eax,zz[2];\n", "mov ecx,_f_tmp[1];\n", "fld [ecx*4+sine];\n",
    "fld [ecx*4+zz];\n", "mov rax,sine;\n", "push eax;\n", "push rax;\n", "movaps xmm0,gain;\n",
    "movaps xmm0,zz;\n", "jmp lbl0;\n", "jnz zz;\n", "lbl0:\n", "zz:\n", "mov eax,1 /* ; */;\n",
    "mov eax, 1; // c ; d\n", "fstp _f_tmp[0]; ", "mov eax,_f_tmp[0];mov eax,_f_tmp[0];", "add eax,zz;",
    "\tmov\teax , cnt ;\n", "stage 1;\n", "mov rax,[rcx+rdx*4];\n", "mov eax,[ecx+edx*4+zz];\n",
    "cmp zz,1;\n", "mov eax,;\n",
};
// Statements that read in every section, and declarations, which take effect in any.
constexpr const char* kActive[] = {"push eax;\n", "pop eax;\n", "movaps xmm0,gain;\n", "mov eax,cnt;\n"};
constexpr const char* kDeclarations[] = {"int zz;\n", "float zz[4];\n", "__const zz;\n", "float _f_tmp[4];\n"};

// A text of blocks of the other target's statements (of either target's for an image of
// both) with statements for both between
// them, and perhaps one declaration of a name the statements use.
std::string Text(int target, SeededRandom& random)
{
    std::string text = "streamin in0; float gain = 0.5; int cnt;\n";
    bool declared = false;
    for (size_t block = 0, blocks = 2 + random.Below(8); block < blocks; ++block) {
        if (!declared && random.Below(4) == 0) {
            text += random.Pick(std::span<const char* const>(kDeclarations));
            declared = true;
        }
        // An image of both targets has the sections of each as other sections in turn.
        text += target == 2 || (target == 3 && random.Below(2)) ? "x86_32;\n" : "x86_64;\n";
        for (size_t i = 0, n = 1 + random.Below(4); i < n; ++i)
            text += random.Pick(std::span<const char* const>(kInactive));
        text += "x86;\n";
        text += random.Pick(std::span<const char* const>(kActive));
    }
    return text;
}

TEST(AsmInactiveStatementMemo, TextsReadAsWhereNothingIsKept)
{
    CAsmRecorder kept;
    const AsmGrammer<CAsmRecorder> keptGrammar(kept);
    CAsmUnkeptRecorder unkept;
    const AsmGrammer<CAsmUnkeptRecorder> unkeptGrammar(unkept);
    SeededRandom random(0x3E30C0DEull);
    size_t repeats = 0;
    for (int i = 0; i < 3000; ++i) {
        const int target = 1 + int(random.Below(3));
        const std::string text = Text(target, random);
        const Reading a = Read(kept, keptGrammar, text, target);
        const Reading b = Read(unkept, unkeptGrammar, text, target);
        ASSERT_EQ(a.log, b.log) << text;
        ASSERT_EQ(a.parsed, b.parsed) << text;
        ASSERT_EQ(a.stop, b.stop) << text;
        repeats += RepeatedInactiveStatements(a.log);
    }
    // The texts do repeat statements of the other target.
    EXPECT_GT(repeats, 2000u) << repeats;
}

} // namespace
