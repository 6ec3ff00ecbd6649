// The colouring of DSP code and assembler text, each case a row: the text, the result
// (-1 when the grammar takes it all, else where it stops) and the runs of each line as
// the code editor slices them.
#include "toolbox/codeeditor/CodeColouring.h"

#include "platform/win/DebugLog.h"
#include "tests/toolbox/codeeditor/ColourLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds DSP and assembler texts to ColourDspCode and ColourAsmCode and checks where the colouring
// stops and which colour each character gets. A row goes through ExpectRows, which collects the
// spans in a list of its own, compares the returned position, then cuts the spans into lines by
// two helpers that must both agree with the row. The assembler tables differ in the last argument
// of ColourAsmCode, 2 for 64 bits and 1 for 32. The other tests cover the debug log, the default
// architecture, texts in succession, an embedded NUL and very long texts.
struct ColourRow {
    // Ends at its first NUL, because ExpectRows makes a CString from the bare pointer; a text with
    // a NUL inside needs the pointer-and-length form that the embedded NUL test uses.
    const char* text;
    // Counts from the start of the whole text, with each line end as two characters, and points at
    // the start of the failed statement, not at the token that failed. In the DSP row that ends in
    // "sine = _PI;" the directive takes 0 to 19, its line end 20 and 21, "float sine;" 22 to 32
    // and the next line end 33 and 34, so the result is 35.
    int result;
    // One entry for each line, its runs as first character, last character and colour. Both ends
    // are inclusive and count from the start of their own line, so a second line begins at 0
    // again. The runs leave no gap: after {0, 4} comes a run that starts at 5. An empty text still
    // has one line, with no runs.
    std::vector<LineRuns> lines;
};

// Lines marked "\r\n"; a comment or a statement that failed keeps black where no span lies.
const ColourRow kDspRows[] = {
    {"float x = 0.5;", -1,
     {{{0, 4, kGreen}, {5, 5, kBlack}, {6, 6, kBlue}, {7, 7, kBlack}, {8, 8, kMagenta}, {9, 9, kBlack}, {10, 12, kOlive}, {13, 13, kMagenta}}}},
    {"float v = {1,2,3,4};", -1,
     {{{0, 4, kGreen}, {5, 5, kBlack}, {6, 6, kBlue}, {7, 7, kBlack}, {8, 8, kMagenta}, {9, 9, kBlack}, {10, 18, kOlive}, {19, 19, kMagenta}}}},
    {"streamin in1; streamout out1; out1 = in1*2;", -1,
     {{{0, 7, kMagenta}, {8, 8, kBlack}, {9, 11, kBlue}, {12, 12, kMagenta}, {13, 13, kBlack}, {14, 22, kMagenta}, {23, 23, kBlack}, {24, 27, kBlue}, {28, 28, kMagenta}, {29, 29, kBlack}, {30, 33, kBlue}, {34, 34, kBlack}, {35, 35, kMagenta}, {36, 36, kBlack}, {37, 39, kBlue}, {40, 40, kMagenta}, {41, 41, kOlive}, {42, 42, kMagenta}}}},
    {"streamin in1; streamout out1; out1 = in1*2; out1 = foo;", 44,
     {{{0, 7, kMagenta}, {8, 8, kBlack}, {9, 11, kBlue}, {12, 12, kMagenta}, {13, 13, kBlack}, {14, 22, kMagenta}, {23, 23, kBlack}, {24, 27, kBlue}, {28, 28, kMagenta}, {29, 29, kBlack}, {30, 33, kBlue}, {34, 34, kBlack}, {35, 35, kMagenta}, {36, 36, kBlack}, {37, 39, kBlue}, {40, 40, kMagenta}, {41, 41, kOlive}, {42, 42, kMagenta}, {43, 43, kBlack}, {44, 47, kBlue}, {48, 48, kBlack}, {49, 49, kMagenta}, {50, 54, kBlack}}}},
    {"#COMPATIBILITY_3_0_8\r\nfloat sine;\r\nsine = _PI;", 35,
     {{{0, 19, kGrey}},
      {{0, 4, kGreen}, {5, 5, kBlack}, {6, 9, kBlue}, {10, 10, kMagenta}},
      {{0, 3, kBlue}, {4, 4, kBlack}, {5, 5, kMagenta}, {6, 10, kBlack}}}},
    {"float sine;", 0,
     {{{0, 4, kGreen}, {5, 10, kBlack}}}},
    {"float x;\r\nx = _PI;", -1,
     {{{0, 4, kGreen}, {5, 5, kBlack}, {6, 6, kBlue}, {7, 7, kMagenta}},
      {{0, 0, kBlue}, {1, 1, kBlack}, {2, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 7, kMagenta}}}},
    {"// x = 1", -1,
     {{{0, 7, kBlack}}}},
    {"", -1,
     {{}}},
    {"float f[2]=rand(1,2);", -1,
     {{{0, 4, kGreen}, {5, 5, kBlack}, {6, 6, kBlue}, {7, 7, kMagenta}, {8, 8, kOlive}, {9, 10, kMagenta}, {11, 14, kGreen}, {15, 15, kMagenta}, {16, 16, kBlack}, {17, 17, kMagenta}, {18, 18, kBlack}, {19, 20, kMagenta}}}},
    {"stage(2){}hop(16){}loop(4){}", -1,
     {{{0, 4, kGreen}, {5, 5, kMagenta}, {6, 6, kOlive}, {7, 9, kMagenta}, {10, 12, kGreen}, {13, 13, kMagenta}, {14, 15, kOlive}, {16, 18, kMagenta}, {19, 22, kGreen}, {23, 23, kMagenta}, {24, 24, kOlive}, {25, 27, kMagenta}}}},
    {"float a;\r\na{0,1} = a(3)+sin1(a)+min(a,2);", -1,
     {{{0, 4, kGreen}, {5, 5, kBlack}, {6, 6, kBlue}, {7, 7, kMagenta}},
      {{0, 0, kBlue}, {1, 1, kMagenta}, {2, 2, kOlive}, {3, 3, kMagenta}, {4, 4, kOlive}, {5, 5, kMagenta}, {6, 6, kBlack}, {7, 7, kMagenta}, {8, 8, kBlack}, {9, 9, kBlue}, {10, 10, kMagenta}, {11, 11, kOlive}, {12, 13, kMagenta}, {14, 17, kGreen}, {18, 18, kMagenta}, {19, 19, kBlue}, {20, 21, kMagenta}, {22, 24, kGreen}, {25, 25, kMagenta}, {26, 26, kBlue}, {27, 27, kMagenta}, {28, 28, kOlive}, {29, 30, kMagenta}}}},
    {"int h=-2147483648;", -1,
     {{{0, 2, kGreen}, {3, 3, kBlack}, {4, 4, kBlue}, {5, 5, kMagenta}, {6, 16, kOlive}, {17, 17, kMagenta}}}},
};

// As the 64-bit build colours them.
const ColourRow kAsmRows[] = {
    {"movaps xmm0, xmm1;", -1,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 17, kBlack}}}},
    {"// c\r\nmovaps xmm0, xmm1; /* d */", -1,
     {{{0, 3, kBlack}},
      {{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 25, kBlack}}}},
    {"streamin in0; movaps xmm0, in0;", -1,
     {{{0, 7, kMagenta}, {8, 8, kBlack}, {9, 11, kGreen}, {12, 13, kBlack}, {14, 19, kMagenta}, {20, 20, kBlack}, {21, 24, kBlue}, {25, 26, kBlack}, {27, 29, kGreen}, {30, 30, kBlack}}}},
    {"movaps xmm0, undeclared;", -1,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 22, kMaroon}, {23, 23, kBlack}}}},
    {"movaps xmm0, _PI;", -1,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 15, kGreen}, {16, 16, kBlack}}}},
    {"#COMPATIBILITY_3_0_8\r\nmovaps xmm0, _PI;", -1,
     {{{0, 19, kGrey}},
      {{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 15, kMaroon}, {16, 16, kBlack}}}},
    {"float sine;", 0,
     {{{0, 4, kMagenta}, {5, 10, kBlack}}}},
    {"#COMPATIBILITY_3_0_8\r\nfloat sine;", -1,
     {{{0, 19, kGrey}},
      {{0, 4, kMagenta}, {5, 5, kBlack}, {6, 9, kGreen}, {10, 10, kBlack}}}},
    {"float a; float a;", 9,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 6, kGreen}, {7, 8, kBlack}, {9, 13, kMagenta}, {14, 16, kBlack}}}},
    {"loop: jmp loop;", -1,
     {{{0, 4, kGrey}, {5, 5, kBlack}, {6, 8, kMagenta}, {9, 9, kBlack}, {10, 13, kGrey}, {14, 14, kBlack}}}},
    {"fadd st(0), st(1);", -1,
     {{{0, 3, kMagenta}, {4, 4, kBlack}, {5, 9, kTeal}, {10, 11, kBlack}, {12, 16, kTeal}, {17, 17, kBlack}}}},
    {"mov eax, [rbx+rcx*4+8];", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 9, kBlack}, {10, 12, kBlue}, {13, 13, kBlack}, {14, 16, kBlue}, {17, 17, kBlack}, {18, 20, kOlive}, {21, 22, kBlack}}}},
    {"inc [0x10+ebx];", -1,
     {{{0, 2, kMagenta}, {3, 4, kBlack}, {5, 8, kOlive}, {9, 9, kBlack}, {10, 12, kBlue}, {13, 14, kBlack}}}},
    {"inc [ebx+0x10];", 0,
     {{{0, 2, kMagenta}, {3, 4, kBlack}, {5, 7, kBlue}, {8, 11, kOlive}, {12, 14, kBlack}}}},
    {"inc [esp];", -1,
     {{{0, 2, kMagenta}, {3, 4, kBlack}, {5, 7, kBlue}, {8, 9, kBlack}}}},
    {"inc [rsp];", 0,
     {{{0, 2, kMagenta}, {3, 9, kBlack}}}},
    {"x86_32; movaps xmm0, xmm1;", -1,
     {{{0, 6, kGrey}, {7, 7, kBlack}, {8, 25, kInactive}}}},
    {"x86_32; blah;", 8,
     {{{0, 6, kGrey}, {7, 12, kBlack}}}},
    {"x86_32; __const c0; mov eax, c0+4;", -1,
     {{{0, 6, kGrey}, {7, 7, kBlack}, {8, 14, kMagenta}, {15, 15, kBlack}, {16, 17, kOlive}, {18, 19, kBlack}, {20, 33, kInactive}}}},
    {"__const c0; mov eax, [rbx+c0];", 12,
     {{{0, 6, kMagenta}, {7, 7, kBlack}, {8, 9, kOlive}, {10, 11, kBlack}, {12, 14, kMagenta}, {15, 15, kBlack}, {16, 18, kBlue}, {19, 21, kBlack}, {22, 24, kBlue}, {25, 29, kBlack}}}},
    {"movaps xmm0, xmm1", 0,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}}}},
    {"movaps xmm0,xmm1;;", 17,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 11, kBlack}, {12, 15, kBlue}, {16, 17, kBlack}}}},
    {"MOVAPS xmm0, xmm1;", 0,
     {{{0, 17, kBlack}}}},
    {"movaps xmm0, xmm1; #COMPATIBILITY_3_0_8", 19,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 38, kBlack}}}},
    {"float f={1,2,3};", 0,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 6, kGreen}, {7, 8, kBlack}, {9, 9, kOlive}, {10, 10, kBlack}, {11, 11, kOlive}, {12, 12, kBlack}, {13, 13, kOlive}, {14, 15, kBlack}}}},
    {"float f[2]=rand(1,2);", -1,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 6, kGreen}, {7, 7, kBlack}, {8, 8, kOlive}, {9, 10, kBlack}, {11, 14, kMagenta}, {15, 15, kBlack}, {16, 16, kOlive}, {17, 17, kBlack}, {18, 18, kOlive}, {19, 20, kBlack}}}},
    {"bool k[2]=rand(1,2);", 0,
     {{{0, 3, kMagenta}, {4, 4, kBlack}, {5, 5, kGreen}, {6, 6, kBlack}, {7, 7, kOlive}, {8, 19, kBlack}}}},
    {"int h=2147483648;", 0,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 4, kGreen}, {5, 16, kBlack}}}},
    {"int h=-2147483648;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 4, kGreen}, {5, 5, kBlack}, {6, 16, kOlive}, {17, 17, kBlack}}}},
    {"mov eax, 1.5;", 0,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 9, kOlive}, {10, 12, kBlack}}}},
    {"", -1,
     {{}}},
    {"mov eax, [ebx+8byte];", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 9, kBlack}, {10, 12, kBlue}, {13, 18, kOlive}, {19, 20, kBlack}}}},
    {"cmp eax, ebx;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 11, kBlue}, {12, 12, kBlack}}}},
    {"stage2;", -1,
     {{{0, 6, kGrey}}}},
    {"cmp eax, 5;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 9, kOlive}, {10, 10, kBlack}}}},
    {"cmp rax, 5;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 9, kOlive}, {10, 10, kBlack}}}},
    {"cmp eax, rbx;", 0,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 12, kBlack}}}},
    {"x86_32; cmp eax, rbx;", -1,
     {{{0, 6, kGrey}, {7, 7, kBlack}, {8, 20, kInactive}}}},
    {"x86_64; cmp eax, rbx;", 8,
     {{{0, 6, kGrey}, {7, 7, kBlack}, {8, 10, kMagenta}, {11, 11, kBlack}, {12, 14, kBlue}, {15, 20, kBlack}}}},
    {"mov rax, 123;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 11, kOlive}, {12, 12, kBlack}}}},
    {"mov rax, 9223372036854775807;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 27, kOlive}, {28, 28, kBlack}}}},
    {"mov rax, 9223372036854775808;", 0,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 28, kBlack}}}},
    {"mov cl, eax;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 5, kBlue}, {6, 7, kBlack}, {8, 10, kBlue}, {11, 11, kBlack}}}},
    {"mov eax, cl;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 10, kBlue}, {11, 11, kBlack}}}},
    {"add eax, ebx;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 11, kBlue}, {12, 12, kBlack}}}},
    {"add rax, rbx;", 0,
     {{{0, 2, kMagenta}, {3, 12, kBlack}}}},
    {"dec rax;", 0,
     {{{0, 2, kMagenta}, {3, 7, kBlack}}}},
    {"movzx rax, 5;", -1,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 8, kBlue}, {9, 10, kBlack}, {11, 11, kOlive}, {12, 12, kBlack}}}},
    {"movzx eax, ebx;", 0,
     {{{0, 4, kMagenta}, {5, 14, kBlack}}}},
    {"shl eax, cl;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 10, kBlue}, {11, 11, kBlack}}}},
    {"shl eax, 3;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 9, kOlive}, {10, 10, kBlack}}}},
    {"shl eax, 0x1f;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 12, kOlive}, {13, 13, kBlack}}}},
    {"shufps xmm0, xmm1, 255;", -1,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 18, kBlack}, {19, 21, kOlive}, {22, 22, kBlack}}}},
    {"shufps xmm0, xmm1, 0xff;", -1,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 18, kBlack}, {19, 22, kOlive}, {23, 23, kBlack}}}},
    {"shufps xmm0, xmm1, 256;", 0,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 22, kBlack}}}},
    {"shufps xmm0, xmm1, 0x100;", 0,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 18, kBlack}, {19, 22, kOlive}, {23, 24, kBlack}}}},
    {"cmpps xmm0, xmm1, 1;", -1,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 9, kBlue}, {10, 11, kBlack}, {12, 15, kBlue}, {16, 17, kBlack}, {18, 18, kOlive}, {19, 19, kBlack}}}},
    {"cmpps xmm0, xmm1, 0x7;", -1,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 9, kBlue}, {10, 11, kBlack}, {12, 15, kBlue}, {16, 17, kBlack}, {18, 20, kOlive}, {21, 21, kBlack}}}},
    {"cmpps xmm0, xmm1, 8;", 0,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 9, kBlue}, {10, 11, kBlack}, {12, 15, kBlue}, {16, 19, kBlack}}}},
    {"cmpps xmm0, xmm1, 07;", 0,
     {{{0, 4, kMagenta}, {5, 5, kBlack}, {6, 9, kBlue}, {10, 11, kBlack}, {12, 15, kBlue}, {16, 17, kBlack}, {18, 18, kOlive}, {19, 20, kBlack}}}},
    {"movaps xmm8, xmm1;", -1,
     {{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kMaroon}, {11, 12, kBlack}, {13, 16, kBlue}, {17, 17, kBlack}}}},
    {"fadd;", -1,
     {{{0, 3, kMagenta}, {4, 4, kBlack}}}},
    {"fadd st(1);", -1,
     {{{0, 3, kMagenta}, {4, 4, kBlack}, {5, 9, kTeal}, {10, 10, kBlack}}}},
    {"fadd st(1), st(0);", -1,
     {{{0, 3, kMagenta}, {4, 4, kBlack}, {5, 9, kTeal}, {10, 11, kBlack}, {12, 16, kTeal}, {17, 17, kBlack}}}},
    {"fld1;", -1,
     {{{0, 3, kMagenta}, {4, 4, kBlack}}}},
    {"dfadd;", -1,
     {{{0, 4, kMagenta}, {5, 5, kBlack}}}},
    {"jmp later;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 8, kGrey}, {9, 9, kBlack}}}},
    {"streamin in0; jmp in0;", -1,
     {{{0, 7, kMagenta}, {8, 8, kBlack}, {9, 11, kGreen}, {12, 13, kBlack}, {14, 16, kMagenta}, {17, 17, kBlack}, {18, 20, kGreen}, {21, 21, kBlack}}}},
    {"ret 4;", 0,
     {{{0, 2, kMagenta}, {3, 5, kBlack}}}},
    {"neg eax;", 0,
     {{{0, 7, kBlack}}}},
    {"not eax;", 0,
     {{{0, 7, kBlack}}}},
    {"lea eax, [ebx];", 0,
     {{{0, 14, kBlack}}}},
};

// As the 32-bit build colours them: the x86_64 section is the one drawn inactive, and
// registers of both sizes mix in "cmp".
const ColourRow kAsm32Rows[] = {
    {"x86_32; movaps xmm0, xmm1;", -1,
     {{{0, 6, kGrey}, {7, 7, kBlack}, {8, 13, kMagenta}, {14, 14, kBlack}, {15, 18, kBlue}, {19, 20, kBlack}, {21, 24, kBlue}, {25, 25, kBlack}}}},
    {"x86_64; movaps xmm0, xmm1;", -1,
     {{{0, 6, kGrey}, {7, 7, kBlack}, {8, 25, kInactive}}}},
    {"cmp eax, rbx;", -1,
     {{{0, 2, kMagenta}, {3, 3, kBlack}, {4, 6, kBlue}, {7, 8, kBlack}, {9, 11, kBlue}, {12, 12, kBlack}}}},
};

// The debug log's lines while it lives.
class DebugLogCapture {
public:
    // The hook that was in place comes back from SetDebugLogHook and is kept for the destructor.
    // The lambda holds this, so the object must stay where it was built while the hook is set.
    DebugLogCapture()
        : m_previous(SetDebugLogHook([this](const char* text) { m_lines.emplace_back(text); }))
    {
    }
    // The body runs before the members are destroyed, so the hook is gone before m_lines is.
    // Captures that overlap must end in the reverse order of their start, or the hook of one
    // already destroyed would be put back.
    ~DebugLogCapture() { SetDebugLogHook(m_previous); }
    // A copy would put the previous hook back a second time, and its own m_lines would receive
    // nothing, since the lambda writes to the object that installed it. Deleting the copies rules
    // out moves as well.
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    // Must be declared before m_previous: members are initialised in this order, and the
    // initialiser of m_previous sets the hook that writes into this vector.
    std::vector<std::string> m_lines;
    DebugLogHook m_previous;
};

// The colour argument takes the text and an empty span list, fills the list and returns the stop
// position, so a test chooses the colourer and fixes the architecture in a lambda.
template <class Colour> void ExpectRows(const ColourRow* rows, size_t count, Colour colour)
{
    for (size_t i = 0; i < count; ++i) {
        const ColourRow& row = rows[i];
        SCOPED_TRACE(row.text);
        ColourSpanList spans;
        EXPECT_EQ(colour(CString(row.text), spans), row.result);
        // Checked for refused texts too, because tokens read before the failure keep their
        // colours. "mov eax, 1.5;" returns 0, yet "mov", "eax" and the "1" are coloured and ".5;"
        // stays black.
        EXPECT_EQ(LinesOf(row.text, spans), row.lines);
        EXPECT_EQ(LinesAtOnceOf(row.text, spans), row.lines);
    }
}

// DSP code paints float and int green, declared names blue, numbers olive and operators and
// semicolons magenta. Some details show only in the rows: the arguments of rand stay black, a sign
// belongs to its number (6 to 16 in "int h=-2147483648;"), and the braces and commas of an array
// initialiser are olive like its numbers. The rows also pin what #COMPATIBILITY_3_0_8 switches:
// without it "float sine;" is refused and _PI accepted, with it the reverse.
TEST(CodeColouring, DspCodeColoursEveryTokenClassAndStopsAtTheFailedItem)
{
    ExpectRows(kDspRows, std::size(kDspRows),
               [](const CString& text, ColourSpanList& spans) { return ColourDspCode(text, spans); });
}

// A section drawn inactive is still parsed, by the rules of its own architecture: "x86_32; blah;"
// stops at 8, and "x86_32; cmp eax, rbx;" is accepted although the same cmp is refused after
// "x86_64;". An unknown name is no failure: "movaps xmm0, undeclared;" returns -1 and shows the
// name maroon, and xmm8 gets the same treatment.
TEST(CodeColouring, AssemblerTextColoursAsTheSixtyFourBitBuildAssemblesIt)
{
    // Takes the lines that refused rows write to the debug log, so they don't reach the hook set
    // before. Nothing here reads them.
    const DebugLogCapture log;
    ExpectRows(kAsmRows, std::size(kAsmRows),
               [](const CString& text, ColourSpanList& spans) { return ColourAsmCode(text, spans, 2); });
}

// The mirror of the 64-bit table where the two differ: the x86_32 section gets its colours, the
// x86_64 section turns inactive, and a bare "cmp eax, rbx;" returns -1 instead of 0. Each row is
// accepted, so there is no error line to catch.
TEST(CodeColouring, AssemblerTextColoursAsTheThirtyTwoBitBuildAssemblesIt)
{
    ExpectRows(kAsm32Rows, std::size(kAsm32Rows),
               [](const CString& text, ColourSpanList& spans) { return ColourAsmCode(text, spans, 1); });
}

TEST(CodeColouring, TheArchitectureDefaultsToTheBuilds)
{
    ColourSpanList ours, given;
    // Holds a section for each architecture, so that either choice draws one of them inactive. A
    // wrong default would then show in the runs even if both calls took the whole text and
    // returned -1.
    const CString text("x86_32; cmp eax, rbx; x86_64; movaps xmm0, xmm1;");
    EXPECT_EQ(ColourAsmCode(text, ours), ColourAsmCode(text, given, kAsmBuildTarget));
    EXPECT_EQ(RunsOf(ours), RunsOf(given));
}

TEST(CodeColouring, AStatementThatDoesNotParseWritesTheRestOfTheTextToTheDebugLog)
{
    const DebugLogCapture log;
    ColourSpanList spans;
    // The closing semicolon is missing, so the only statement fails and the stop is 0; the log
    // line quotes the text from there on, here all of it.
    EXPECT_EQ(ColourAsmCode(CString("movaps xmm0, xmm1"), spans, 2), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "ASM Code Error near: movaps xmm0, xmm1\r\n");

    ColourSpanList accepted;
    EXPECT_EQ(ColourAsmCode(CString("movaps xmm0, xmm1;"), accepted, 2), -1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // DSP code has no such line.
    ColourSpanList dsp;
    EXPECT_EQ(ColourDspCode(CString("float x = ;"), dsp), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A second text would get another result if something of the first were kept: "x = 1;" would pass
// with x still declared, "float sine;" with the directive still in force, and "cmp eax, rbx;" with
// the x86_32 section still open. The case with "movaps xmm0, x;" can't tell by its result, because
// an unknown name also returns -1, so its colours are compared at the end.
TEST(CodeColouring, NothingOfOneTextCarriesOverToTheNext)
{
    // A name declared, the compatibility directive and a section directive of one text
    // are gone in the next.
    struct Case {
        bool dsp;
        const char* first;
        const char* second;
        int secondResult;
    } const cases[] = {
        {true, "float x;", "x = 1;", 0},
        {true, "#COMPATIBILITY_3_0_8\r\nfloat sine;", "float sine;", 0},
        {false, "float x;", "movaps xmm0, x;", -1},
        {false, "#COMPATIBILITY_3_0_8\r\nfloat sine;", "float sine;", 0},
        {false, "x86_32;", "cmp eax, rbx;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        ColourSpanList first, second;
        const auto colour = [&](const char* text, ColourSpanList& spans) {
            return c.dsp ? ColourDspCode(CString(text), spans) : ColourAsmCode(CString(text), spans, 2);
        };
        // Run only for what it might leave behind, so its result is dropped.
        colour(c.first, first);
        EXPECT_EQ(colour(c.second, second), c.secondResult);
    }
    // The assembler's 'x' is an unknown name again, not a variable.
    ColourSpanList declared, used;
    ColourAsmCode(CString("float x;"), declared, 2);
    ColourAsmCode(CString("movaps xmm0, x;"), used, 2);
    // At 13 stands "x": maroon for an unknown name, where a variable kept from the text before
    // would be green.
    EXPECT_EQ(LinesOf("movaps xmm0, x;", used),
              (std::vector<LineRuns>{{{0, 5, kMagenta}, {6, 6, kBlack}, {7, 10, kBlue}, {11, 12, kBlack},
                                      {13, 13, kMaroon}, {14, 14, kBlack}}}));
}

TEST(CodeColouring, BothColourersStopAtAnEmbeddedNul)
{
    // The explicit lengths keep the NUL: the string is 8 characters of code, the NUL at index 8
    // and 7 more, 16 in all.
    const std::string dsp = std::string("float x;", 8) + std::string(1, '\0') + "garbage";
    const std::string assembler = std::string("fld1;", 5) + std::string(1, '\0') + "garbage";
    ColourSpanList dspSpans, asmSpans;
    // The length goes along with the pointer, or the CString itself would end at the NUL and the
    // colourer would never meet it.
    EXPECT_EQ(ColourDspCode(CString(dsp.data(), int(dsp.size())), dspSpans), -1);
    EXPECT_EQ(ColourAsmCode(CString(assembler.data(), int(assembler.size())), asmSpans, 2), -1);
    for (const ColourSpanList* spans : {&dspSpans, &asmSpans}) {
        for (const ColourSpan& span : *spans)
            EXPECT_LT(span.Last, 8);
    }
}

// The positions pass 65535, the most that 16 bits hold, so one that was cut off or wrapped round
// would show.
TEST(CodeColouring, TextsLongerThanSixtyThousandCharactersColourWhole)
{
    std::string dsp = "float x;\r\n";
    std::string assembler = "float x;\r\n";
    // Each pass adds 12 characters to the DSP text and 16 to the assembler text, so testing the
    // shorter one is enough for both. From 10 characters each, the loop runs 5833 times and leaves
    // 70006 and 93338.
    while (dsp.size() < 70000) {
        dsp += "x = x + 1;\r\n";
        assembler += "movss xmm0, x;\r\n";
    }
    // Fails because y is never declared; the assembler statement fails because its semicolon is
    // missing.
    const std::string lastDsp = "x = y;";
    const std::string lastAsm = "movss xmm0, x";
    // Taken before the last statement is appended, so it is the index of that statement's first
    // character.
    const int dspStop = int(dsp.size());
    const int asmStop = int(assembler.size());
    dsp += lastDsp;
    assembler += lastAsm;
    const DebugLogCapture log;
    ColourSpanList dspSpans, asmSpans;
    EXPECT_EQ(ColourDspCode(CString(dsp.data(), int(dsp.size())), dspSpans), dspStop);
    EXPECT_EQ(ColourAsmCode(CString(assembler.data(), int(assembler.size())), asmSpans, 2), asmStop);
    // The failed statement leaves spans for "x" and "=" at the end of the list, which makes "x"
    // the last but one.
    ASSERT_FALSE(dspSpans.IsEmpty());
    // The last statement's 'x' is coloured, after 60000 characters.
    EXPECT_EQ(dspSpans.GetSpan(dspSpans.GetCount() - 2).First, dspStop);
    EXPECT_EQ(log.Lines().back(), "ASM Code Error near: " + lastAsm + "\r\n");
}

} // namespace
