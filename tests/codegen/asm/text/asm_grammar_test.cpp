// The dialect's grammar over an action set that only logs: which texts are accepted,
// where a rejected text stops, and in which order the actions fire (including those of
// alternatives that fail later, and none inside a section for the other target or of an
// operand form whose operands cannot begin as the text does).
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each text in the table is parsed with the recording action set and compared on two counts: the
// offset where parsing stopped and, where a log is given, the exact sequence of actions. Parse
// resets the recorder at its start and not at its end, so the names a text declares stay in the
// recorder's tables until the next reset. The later name-kind test builds on that: it parses
// declarations first and then asks the recorder directly what a word is.
struct GrammarCase {
    const char* text;
    int target;
    // An offset in characters from the start of the text.
    int stop;        // -1: the whole text is accepted
    const char* log; // the expected action calls; null: not checked
};

// Parses like the assembler's driver: state reset, the whole text, then where it stopped.
int Parse(CAsmRecorder& recorder, const AsmGrammer<CAsmRecorder>& grammar, const char* text,
          int target)
{
    // The recorder is shared by many texts, so names declared by an earlier one must go first: a
    // second text that declares "float a;" would otherwise be rejected as a repeat. The log is
    // emptied last, so it holds nothing but what the coming parse reports.
    recorder.ResetParseState();
    recorder.SetImageTarget(target);
    recorder.log.clear();
    // The end comes from strlen, so a text in the tables cannot hold a zero byte in its middle.
    const char* last = text + std::strlen(text);
    const char* stop = nullptr;
    // On success stop is not looked at, and -1 cannot be confused with a real offset, which is 0
    // or more.
    return grammar.Parse(text, last, stop) ? -1 : int(stop - text);
}

const GrammarCase kCases[] = {
    // Tokens, comments, directives.
    {"", 2, -1, "OnProgramStart() "},
    {"  // only a comment\n /* and a block */ ", 2, -1, "OnProgramStart() "},
    {"/* open", 2, 0, nullptr},
    {"ret; /* open", 2, 5, nullptr},
    {"// first\n#COMPATIBILITY_3_0_8\nfloat sine;", 2, -1,
     "OnCompatibilityDirective(#COMPATIBILITY_3_0_8) OnProgramStart() OnTypeKeyword(float) "
     "AddVariableName(sine) OnDeclaredName(sine) DeclareFloat(sine) "},
    {"ret;\n#COMPATIBILITY_3_0_8", 2, 5, nullptr},
    {"float _PI;", 2, 0, nullptr},
    {"#COMPATIBILITY_3_0_8 float _PI;", 2, -1, nullptr},
    {"float sine;", 2, 0, nullptr},
    {"x86_64; ret;", 1, -1, "OnProgramStart() OnTargetDirective(x86_64;) OnInactiveStatement(ret;) "},
    {"x86_64; rett;", 1, 8, nullptr},
    {"x86_32; float v; x86; inc v;", 2, -1, nullptr},
    {"x86_32_64; x86_64_32; x86;", 2, -1, nullptr},
    {"x86_32; cmp eax, rbx;", 2, -1, nullptr},
    {"x86_64; cmp eax, rbx;", 2, 8, nullptr},
    {"stage 1 ;", 2, -1, "OnProgramStart() OnStageNumber(1) OnStage(stage 1 ;) "},
    {"stage1;stage 3;", 2, -1, nullptr},
    {"stage4;", 2, 0, nullptr},
    {"done:", 2, -1, "OnProgramStart() OnLabelName(done) OnLabelDefinition(done:) "},
    {"ret:", 2, -1, nullptr},
    {"eax:", 2, 0, nullptr},
    {"sine:", 2, 0, nullptr},
    {"doneChannels:inc eax;", 2, -1, nullptr},
    {"jmp done; done:", 2, -1,
     "OnProgramStart() OnMnemonic(jmp) OnInstructionStart() OnLabelReference(done) "
     "OnInstruction(jmp,ops_label) OnLabelName(done) OnLabelDefinition(done:) "},
    {"MOVAPS xmm0, xmm1;", 2, 0, nullptr},
    {"movaps xmm0, xmm1", 2, 0, nullptr},
    {"movaps xmm0,xmm1;;", 2, 17, nullptr},
    {"push EAX;", 2, -1,
     "OnProgramStart() OnMnemonic(push) OnInstructionStart() "
     "OnUnknownName(EAX) OnOperandSymbol(EAX) OnInstruction(push,ops_rm32_64) "},
    // Literals.
    {"int x = 0x12345678;", 2, -1, nullptr},
    {"int x = 0x123456789;", 2, 0, nullptr},
    {"int x = 0X10;", 2, 0, nullptr},
    {"int h = 2147483648;", 2, 0, nullptr},
    {"int h = -2147483648;", 2, -1, nullptr},
    {"float f = inf;", 2, 0, nullptr},
    {"float f = .5, g = 2., h = -1e-3;", 2, -1, nullptr},
    {"mov eax, 1.5;", 2, 0, nullptr},
    {"mov eax, true;", 2, -1, nullptr},
    // Operands and addresses.
    {"add eax, ebx;", 2, -1,
     "OnProgramStart() OnMnemonic(add) OnInstructionStart() OnFirstRegister(eax) "
     "OnSecondRegister(ebx) OnInstruction(add,ops_r32_rm32) "},
    {"inc buf[ecx*4+2];", 2, -1,
     "OnProgramStart() OnMnemonic(inc) OnInstructionStart() OnUnknownName(buf) "
     "OnOperandSymbol(buf) OnAddressStart() OnIndexRegister(ecx) OnScale(4) "
     "OnDisplacement(+2) OnInstruction(inc,ops_rm32) "},
    {"float g; inc g[3 byte];", 2, -1,
     "OnProgramStart() OnTypeKeyword(float) AddVariableName(g) OnDeclaredName(g) DeclareFloat(g) "
     "OnMnemonic(inc) OnInstructionStart() OnKnownVariable(g) OnOperandSymbol(g) "
     "OnAddressStart() OnAddressStart() OnByteDisplacement(byte) OnDisplacement(3 byte) "
     "OnInstruction(inc,ops_rm32) "},
    {"mov eax, [eax+ebx*4+16];", 2, -1, nullptr},
    {"mov eax, [ebx*4+eax]; mov eax, [4*ebx]; mov eax, [eax+ebx];", 2, -1, nullptr},
    {"inc [eax-8];", 2, -1, nullptr},
    {"inc [eax - 8];", 2, 0, nullptr},
    {"inc [eax+ 8];", 2, 0, nullptr},
    {"inc [ebx+0x10];", 2, 0, nullptr},
    {"inc [0x10+ebx];", 2, -1, nullptr},
    {"inc [16+ebx]; inc [16+ebx*2]; inc [eax+16+ebx];", 2, -1, nullptr},
    {"inc [esp+4];", 1, -1, nullptr},
    {"inc [esp+4];", 2, -1, nullptr},
    {"inc [rsp+4];", 1, 0, nullptr},
    {"inc [rsp+4];", 2, 0, nullptr},
    {"float buf[8]; movaps xmm0, buf[eax+ebx];", 2, 14, nullptr},
    {"inc [eax+sine];", 1, -1, nullptr},
    {"inc [eax+sine];", 2, 0, nullptr},
    {"__const c0; mov eax, [rbx+c0];", 2, 12, nullptr},
    {"__const p; mov eax, p; mov eax, p+8; mov eax, 8+p; mov eax, 8 + p;", 1, -1, nullptr},
    {"__const p; mov eax, p + 8;", 1, 11, nullptr},
    {"__const p; add eax, p;", 2, 11, nullptr},
    {"__const p; mov rax, p;", 2, -1, nullptr},
    {"addps xmm8, xmm0;", 2, 0, nullptr},
    {"addps xmm0, xmm 1;", 2, 0, nullptr},
    {"fld st ( 3 );", 2, -1, nullptr},
    {"fadd st(0), st(2);", 2, -1,
     "OnProgramStart() OnMnemonic(fadd) OnInstructionStart() "
     "OnStackIndex(0) OnFpuRegister(st(0)) OnInstructionStart() OnFpuRegister(st(0)) "
     "OnStackIndex(2) OnFpuRegister(st(2)) OnInstruction(fadd,ops_st0_sti) "},
    {"mov rax, 4294967296; mov rax, 9223372036854775807;", 2, -1, nullptr},
    {"mov rax, 9223372036854775808;", 2, 0, nullptr},
    {"mov rax, 0x123456789;", 2, 0, nullptr},
    {"movaps xmm0,in0;cmpps xmm0,in1,1;movaps out0,xmm0;", 2, -1, nullptr},
    {"\tfld [ecx*4+sine]; ", 1, -1, nullptr},
    {"mov rax,sine; fld [ecx*4+rax];", 2, -1, nullptr},
    // Instructions.
    // Of the 64-bit arithmetic only compares and the add of an immediate exist.
    {"sub rax, 8;", 2, 0, nullptr},
    {"add rax, 8;", 2, -1, nullptr},
    {"mov rax, rbx; push rax; mov cl, eax; mov eax, cl;", 2, -1, nullptr},
    {"dec rax;", 2, 0, nullptr},
    {"shl eax, 256;", 2, 0, nullptr},
    {"cmpps xmm0, xmm1, 8;", 2, 0, nullptr},
    {"ret 4;", 2, 0, nullptr},
    {"jpe skip;", 2, 0, nullptr},
    {"call buf;", 2, -1, nullptr},
    // Declarations.
    {"streamin in0, in1;", 2, -1,
     "OnProgramStart() OnConnectorKind(streamin) AddVariableName(in0) OnDeclaredName(in0) "
     "DeclareInput(in0) AddVariableName(in1) OnDeclaredName(in1) DeclareInput(in1) "},
    {"streamin in0; streamout in0;", 2, 14, nullptr},
    {"float a, b = 1.5, c = {1,2,3,4};", 2, -1, nullptr},
    {"float c = {1,2,3};", 2, 0, nullptr},
    {"float b = 1.5, c[2] = rand(3);", 2, -1,
     "OnProgramStart() OnTypeKeyword(float) AddVariableName(b) OnDeclaredName(b) "
     "OnInitialValue(1.5) DeclareFloat(b = 1.5) AddVariableName(c) OnDeclaredName(c) "
     "OnArraySize(2) OnRandKeyword(rand) OnRandomMin(3) OnRandomInit(rand(3)) "
     "DeclareFloatArray(c[2] = rand(3)) "},
    {"float t[1024] = rand(-1,1); float f[2]=rand(1,2); int r[2] = rand();", 2, -1, nullptr},
    {"float x = rand(0,1);", 2, 0, nullptr},
    {"float t[0];", 2, 0, nullptr},
    {"int mask = 0xFF00; bool on = true; bool k[2] = {true, false, 1, 0};", 2, -1, nullptr},
    {"bool flags[4] = rand(0,1);", 2, 0, nullptr},
    {"floatarrayin buf[256]; memin m[0x10]; memrefin r; memarrayrefin a;", 2, -1, nullptr},
    {"floatarrayin buf;", 2, 0, nullptr},
    {"__const p_buffer, p_size; __const p_buffer;", 2, 26, nullptr},
    {"__const p; float p;", 2, 11, nullptr},
    // A shorter name of one set does not hide the whole name in another.
    {"__const ab; float abc; __const abc;", 2, 23, nullptr},
    {"__const xmm1ab; float xmm1ab;", 2, 16, nullptr},
    {"__const ab; float abc, ab1; __const abcd, xmm1a;", 2, -1, nullptr},
    {"float gain; float gain2; float float1;", 2, -1, nullptr},
    {"float a; float a;", 2, 9,
     "OnProgramStart() OnTypeKeyword(float) AddVariableName(a) OnDeclaredName(a) "
     "DeclareFloat(a) OnTypeKeyword(float) OnLabelName(float) "},
    {"float stage=1.0;float stageOn=0.5;", 2, -1, nullptr},
};

// One recorder and one grammar serve all rows, so the rows also show that nothing of one text
// leaks into the next. EXPECT is used throughout, so a failing row does not keep the later ones
// from running.
TEST(AsmGrammar, AcceptsRejectsAndFiresActionsInOrder)
{
    CAsmRecorder recorder;
    const AsmGrammer<CAsmRecorder> grammar(recorder);
    for (const GrammarCase& c : kCases) {
        // The rows share the same checks, so without the trace a failure would not tell which text
        // it belongs to.
        SCOPED_TRACE(testing::Message() << "text: " << c.text << "  target: " << c.target);
        // This call has to come before the log comparison, because it is what fills recorder.log
        // for the row.
        EXPECT_EQ(Parse(recorder, grammar, c.text, c.target), c.stop);
        // Comparing a std::string with a null character pointer is undefined, so rows without a
        // log have to be skipped here.
        if (c.log) {
            EXPECT_EQ(recorder.log, c.log);
        }
    }
}

// Bytes above 0x7F count neither as letters nor as blanks, so the result does not depend on a
// locale or on whether char is signed.
TEST(AsmGrammar, LettersAreAsciiWhateverTheBytes)
{
    CAsmRecorder recorder;
    const AsmGrammer<CAsmRecorder> grammar(recorder);
    // Windows-1252 letters are no name characters, so the declaration stops there.
    EXPECT_EQ(Parse(recorder, grammar, "float caf\xE9;", 2), 0);
    // 0xA0 is the no-break space of Windows-1252. If it were skipped like a plain blank, the text
    // would be accepted and give -1; instead "ret;" takes offsets 0 to 3 and parsing stops at 4.
    EXPECT_EQ(Parse(recorder, grammar, "ret;\xA0", 2), 4);
}

} // namespace

namespace {

// The operand parsers look a word up once for both name tables; the answer follows the
// declarations, the predefined names and the compatibility mode, and a reset empties it.
TEST(AsmGrammar, NameKindsFollowTheDeclaredTables)
{
    using R = CAsmRecorder;
    CAsmRecorder recorder;
    const AsmGrammer<CAsmRecorder> grammar(recorder);
    // The recorder is captured by reference, so each call answers from the tables as they stand at
    // that moment, between the parses and resets below.
    const auto kinds = [&](const char* word) { return recorder.NameKinds(word, word + std::strlen(word)); };
    // An ASSERT, because every lookup below relies on these declarations having taken effect.
    ASSERT_EQ(Parse(recorder, grammar, "float acc, buf[4]; __const c0, c01; int n;", 2), -1);
    // Besides the declared names, the words include a part of one ("ac"), an extension of one
    // ("acc0"), a common beginning of two ("c" of c0 and c01), a register and the empty word. All
    // of these must give 0, while c0 must be found although c01 begins with it.
    const struct {
        const char* word;
        // A set of bits, one per name table; 0 means the word is in neither.
        unsigned kinds;
    } cases[] = {
        {"acc", R::kVariableName}, {"buf", R::kVariableName}, {"n", R::kVariableName},
        {"c0", R::kConstantName},  {"c01", R::kConstantName}, {"sine", R::kConstantName},
        {"ac", 0u},                {"acc0", 0u},              {"c", 0u},
        {"eax", 0u},               {"", 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kinds(c.word), c.kinds) << c.word;
        // Comparing for equality instead of testing the bit is enough because no word in this list
        // is in both tables. For a word with both bits set, the right-hand side would be false for
        // either kind.
        EXPECT_EQ(recorder.IsVariableName(c.word, c.word + std::strlen(c.word)), c.kinds == R::kVariableName) << c.word;
        EXPECT_EQ(recorder.IsConstantName(c.word, c.word + std::strlen(c.word)), c.kinds == R::kConstantName) << c.word;
    }
    // In compatibility mode a wave-table name may also be declared as a variable.
    ASSERT_EQ(Parse(recorder, grammar, "#COMPATIBILITY_3_0_8\nfloat sine;", 2), -1);
    // Both bits are set at once: the declaration adds the variable and does not remove the
    // predefined constant.
    EXPECT_EQ(kinds("sine"), unsigned(R::kVariableName | R::kConstantName));
    // acc came from the previous text and was dropped by the reset at the start of Parse.
    EXPECT_EQ(kinds("acc"), 0u);
    recorder.ResetParseState();
    // The reset takes away the variable and leaves the predefined constant of the same name.
    EXPECT_EQ(kinds("sine"), unsigned(R::kConstantName));

    // A reset after a reset, or after a text that declared nothing, keeps the wave-table
    // constants and nothing else; one after a declaration drops it, in every table.
    recorder.ResetParseState();
    // Parse resets too, so this is the second reset in a row with no declaration between them.
    ASSERT_EQ(Parse(recorder, grammar, "ret;", 2), -1);
    EXPECT_EQ(kinds("sine"), unsigned(R::kConstantName));
    ASSERT_EQ(Parse(recorder, grammar, "__const c7; float v7;", 2), -1);
    // Checked before the reset, so that the zeros expected after it show a removal and not a name
    // that was never entered.
    EXPECT_EQ(kinds("c7"), unsigned(R::kConstantName));
    recorder.ResetParseState();
    for (const char* gone : {"c7", "v7"}) {
        EXPECT_EQ(kinds(gone), 0u) << gone;
        // The lookup by beginning is asked separately from the whole-word one. The fixed length of
        // 2 fits because both names in the list have two characters; a longer name added here
        // would be cut short.
        EXPECT_FALSE(recorder.BeginsWithConstantName(gone, gone + 2)) << gone;
    }
    EXPECT_EQ(Parse(recorder, grammar, "movaps xmm0, v7;", 2), -1);
    // The text is accepted whether v7 is declared or not, so only the log tells the two apart: a
    // declared variable is reported by OnKnownVariable instead.
    EXPECT_NE(recorder.log.find("OnUnknownName(v7)"), std::string::npos) << recorder.log;
    EXPECT_EQ(Parse(recorder, grammar, "float c7;", 2), -1); // no longer a constant's name
    for (const char* wave : {"sine", "dsine", "cosine", "dcosine", "sawtooth", "dsawtooth", "triangle", "dtriangle"})
        EXPECT_EQ(kinds(wave), unsigned(R::kConstantName)) << wave;
}

} // namespace
