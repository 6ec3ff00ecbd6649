// The assembler must keep reading every text exactly as it always has: a corpus made from
// a fixed seed (every row of the instruction table with operands of each kind written in
// many ways, in each kind of section, with blanks and comments between the tokens, and
// mutated copies that mostly fail) is parsed with an action set that logs every action,
// and assembled for real; the action log, where a parse stops, the stored image and the
// error lines are folded into 64 chunk digests, compared with the recorded ones.
// CORVANE_PRINT_ASM_DIGESTS=1 prints the digests of the code as it is now.
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"
#include "tests/codegen/asm/text/AsmParseDigests.h"
#include "tests/codegen/asm/text/AsmTestSupport.h"
#include "tests/support/SeededRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using Words = std::span<const char* const>;

// Operand spellings by what they are meant to be: the first `plain` of each list are
// well formed, the rest are wrong on purpose for some forms (a name where a register
// belongs, a byte too large, a register the address cannot take).
struct Spellings {
    Words words;
    size_t plain;
};

constexpr const char* kDwordRegisters[] = {"eax", "ebx", "ecx", "edx", "ebp", "edi", "esi", "esp", "EAX", "eaxx"};
constexpr const char* kQwordRegisters[] = {"rax", "rbx", "rcx", "rdx", "rbp", "rdi", "rsi", "rsp", "r8"};
constexpr const char* kXmmRegisters[] = {"xmm0", "xmm1", "xmm3", "xmm7", "xmm8", "xmm2x", "XMM1"};
constexpr const char* kClRegisters[] = {"cl", "CL", "cx"};
constexpr const char* kStackRegisters[] = {"st(0)", "st(1)", "st(7)", "st( 3 )", "st(8)", "st", "st0"};
constexpr const char* kImmediates[] = {
    "0", "1", "-1", "+5", "127", "128", "-128", "-129", "255", "65535", "2147483647",
    "-2147483648", "0x7f", "0xFFFFFFFF", "0x0", "true", "false",
    "256", "2147483648", "4294967296", "9223372036854775807", "0x123456789", "c0", "c0+8",
    "8+c0", "c0-4", "8 + c0", "sine", "1.5", "- 1", "0X10", "sinex", "c0 +8", "c0x", "truex"};
constexpr const char* kBytes[] = {"0", "7", "31", "255", "0xff", "0x3", "8", "256", "0x100", "-1"};
constexpr const char* kMemory[] = {
    "in0", "gain", "acc", "cnt", "acc[2]", "acc[ecx]", "acc[eax*4+8]", "acc[3 byte]",
    "acc[ebx-4]", "acc[8+esi]", "foo", "foo[1]", "_x9", "out0", "[eax]", "[4*ecx+eax-12]",
    "[16+ebx]", "[rbp+4144]", "[ebx*2]",
    "acc [1]", "sine", "[rbx+rcx*4+8]", "[ebx+sine]", "[eax+ebx+16+sine]", "[rsp+4]",
    "[esp+4]", "[eax - 8]", "[eax+ 8]", "[0x10+ebx]", "[ebx+ecx*3]", "[]", "[eax",
    "[c0+eax]", "[eax+16 byte]", "acc[-1]", "acc[+3]", "acc[12]", "acc[ 2]", "acc[0x2]",
    "acc[4 ]", "acc[1234567890]", "foo [8]", "[eax-8]", "[esi+12]", "[rcx+1]", "[rax]",
    "[edi+0x10]", "[ebp+2*eax]", "[esp]", "[rbx+2147483648]", "[ecx+5x]", "[edx+8+eax]",
    "[ecx*4+rax]", "[ecx*4+sine]", "[esi*2+ebp]", "[eax*8+esp]", "[esp*2+eax]", "[ecx*3+eax]",
    "[ecx*4+sinex]", "[ecx*4+c0]", "[ecx*4 +eax]", "[ecx*4+eax+8]",
    "acc[eax]", "acc[esi+3]", "acc[edi-2]", "acc[esp]", "acc[rax+1]", "acc[ecx+x]", "acc[ebx*2]",
    "foo[edx]", "acc[eax+3 byte]", "acc[eax]x"};
constexpr const char* kLabels[] = {"lbl0", "lbl1", "_l", "nowhere", "eax", "sine", "gain"};

Spellings OperandSpellings(AsmOperand kind, SeededRandom& random)
{
    using O = AsmOperand;
    const Spellings dword{kDwordRegisters, 8}, qword{kQwordRegisters, 8}, xmm{kXmmRegisters, 4},
        memory{kMemory, 19};
    switch (kind) {
    case O::R32: return dword;
    case O::R64: return qword;
    case O::RX: return random.Below(2) ? dword : qword;
    case O::Xmm: return xmm;
    case O::Cl: return {kClRegisters, 1};
    case O::R32M: return random.Below(2) ? dword : memory;
    case O::R64M: return random.Below(2) ? qword : memory;
    case O::RXM: return random.Below(3) ? memory : dword;
    case O::XmmM: return random.Below(2) ? xmm : memory;
    case O::M: return memory;
    case O::St0: return {kStackRegisters, 1};
    case O::StI: return {kStackRegisters, 4};
    case O::Imm:
    case O::Imm64: return {kImmediates, 17};
    case O::Imm8: return {kBytes, 6};
    case O::Pred: return {kBytes, 2};
    case O::Label: return {kLabels, 3};
    }
    return memory;
}

constexpr const char* kGaps[] = {"", "", "", " ", " ", "\t", "  ", "\n", " /* c */ ", "/**/", " // note\n"};

// A section choice: the directive the statements follow and the image's target.
struct SectionMode {
    const char* prefix;
    int target;
};
constexpr SectionMode kModes[] = {
    {"", 2},           {"", 1},
    {"x86_64;\n", 2},  {"x86_32;\n", 1},
    {"x86_32;\n", 2},  // statements parsed quietly
    {"x86;\n", 1},     {"#COMPATIBILITY_3_0_8\nfloat sine;\n", 2},
};

constexpr const char* kHeader =
    "streamin in0; streamout out0; float gain = 0.5; double acc[8]; int cnt; __const c0;\n";

std::string Gap(SeededRandom& random)
{
    return random.Pick(std::span<const char* const>(kGaps));
}

// One instruction line: the mnemonic, then operands of the given kinds, all well formed
// when `plain`.
std::string Line(const char* mnemonic, std::span<const AsmOperand> kinds, bool plain, SeededRandom& random)
{
    std::string line = Gap(random) + mnemonic;
    for (size_t i = 0; i < kinds.size(); ++i) {
        line += i == 0 ? (random.Below(6) ? " " : "\t") : Gap(random) + "," + Gap(random);
        const Spellings spellings = OperandSpellings(kinds[i], random);
        line += spellings.words[random.Below(plain ? spellings.plain : spellings.words.size())];
    }
    return line + Gap(random) + ";" + Gap(random) + "\n";
}

constexpr AsmOperand kAllKinds[] = {
    AsmOperand::R32, AsmOperand::R64, AsmOperand::Xmm, AsmOperand::Cl,  AsmOperand::M,
    AsmOperand::StI, AsmOperand::Imm, AsmOperand::Imm8, AsmOperand::Label};

std::vector<AsmOperand> RandomKinds(SeededRandom& random)
{
    std::vector<AsmOperand> kinds(random.Below(4));
    for (AsmOperand& kind : kinds)
        kind = random.Pick(std::span<const AsmOperand>(kAllKinds));
    return kinds;
}

std::span<const AsmOperand> FormKinds(const AsmInstruction& row)
{
    const AsmFormOperands& f = GetAsmFormOperands(row.form);
    return std::span<const AsmOperand>(f.operands.data(), f.count);
}

// Deletes, inserts or repeats a few characters of the instruction part.
std::string Mutate(std::string text, size_t from, SeededRandom& random)
{
    constexpr char kInserts[] = ";,[]+*-x0 9a/()\n";
    const size_t edits = 1 + random.Below(3);
    for (size_t i = 0; i < edits && text.size() > from; ++i) {
        const size_t at = from + random.Below(text.size() - from);
        switch (random.Below(3)) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, kInserts[random.Below(sizeof(kInserts) - 1)]); break;
        default: text.insert(at, text.substr(at, 1 + random.Below(4))); break;
        }
    }
    return text;
}

struct Case {
    std::string text;
    int target;
};

// Every row in every section mode: with well-formed operands of its own form's kinds,
// with any spellings of those kinds, with kinds of any form (which tries the other rows
// and fails most forms part way), and mutated; each case also holds a well-formed line
// of another row, and label definitions or a stage directive around them.
std::vector<Case> Corpus()
{
    SeededRandom random(0x5EED0A5Eull);
    const std::span<const AsmInstruction> table = GetAsmInstructionTable();
    std::vector<Case> cases;
    for (const AsmInstruction& row : table) {
        for (const SectionMode& mode : kModes) {
            for (int variant = 0; variant < 4; ++variant) {
                std::string text = std::string(mode.prefix) + kHeader;
                if (random.Below(3) == 0)
                    text += "stage" + std::string(random.Below(2) ? " " : "") + char('0' + random.Below(4)) + ";\n";
                const size_t from = text.size();
                if (random.Below(2))
                    text += "lbl0:" + Gap(random);
                const std::vector<AsmOperand> kinds =
                    variant == 2 ? RandomKinds(random)
                                 : std::vector<AsmOperand>(FormKinds(row).begin(), FormKinds(row).end());
                text += Line(row.mnemonic, kinds, variant != 1, random);
                const AsmInstruction& other = table[random.Below(table.size())];
                text += Line(other.mnemonic, FormKinds(other), true, random);
                if (random.Below(2))
                    text += "lbl1:";
                if (variant == 3)
                    text = Mutate(std::move(text), from, random);
                cases.push_back({std::move(text), mode.target});
            }
        }
    }
    return cases;
}

class Digest {
public:
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * 0x100000001B3ull;
    }
    void Add(const std::string& text) { Add(text.data(), text.size() + 1); }
    void Add(int value) { Add(&value, sizeof value); }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xCBF29CE484222325ull;
};

// What the assembler makes of one case, folded into `digest`.
void DigestCase(const Case& c, CAsmRecorder& recorder, const AsmGrammer<CAsmRecorder>& grammar,
                Digest& digest)
{
    recorder.ResetParseState();
    recorder.SetImageTarget(c.target);
    recorder.log.clear();
    const char* first = c.text.c_str();
    const char* stop = nullptr;
    const bool parsed = grammar.Parse(first, first + c.text.size(), stop);
    digest.Add(recorder.log);
    digest.Add(parsed ? -1 : int(stop - first));

    DebugLogCapture errors;
    int errorPosition = -2;
    const auto image = AssembleCode(CString(first), c.target, &errorPosition);
    digest.Add(errorPosition);
    digest.Add(image->IsFailed() ? 1 : 0);
    // A wave table's address differs from run to run; the field then holds its addend.
    for (const CCodeImage::Relocation& r : std::vector<CCodeImage::Relocation>(image->GetRelocations()))
        image->BindExternal(r.name, 0);
    const std::vector<BYTE> stored = StoreToBytes([&](CArchive& ar) { image->Save(ar); });
    digest.Add(stored.data(), stored.size());
    digest.Add(errors.Text());
}

std::array<uint64_t, kAsmParseDigestCount> CorpusDigests()
{
    CAsmRecorder recorder;
    const AsmGrammer<CAsmRecorder> grammar(recorder);
    std::array<Digest, kAsmParseDigestCount> chunks;
    const std::vector<Case> corpus = Corpus();
    for (size_t i = 0; i < corpus.size(); ++i)
        DigestCase(corpus[i], recorder, grammar, chunks[i % chunks.size()]);
    std::array<uint64_t, kAsmParseDigestCount> values{};
    for (size_t i = 0; i < chunks.size(); ++i)
        values[i] = chunks[i].Value();
    return values;
}

TEST(AsmParseDigest, EveryCorpusChunkReadsAsRecorded)
{
    const std::array<uint64_t, kAsmParseDigestCount> values = CorpusDigests();
    if (const char* print = std::getenv("CORVANE_PRINT_ASM_DIGESTS"); print && *print == '1') {
        for (size_t i = 0; i < values.size(); ++i)
            std::printf("    0x%016llXull,%s", static_cast<unsigned long long>(values[i]), i % 3 == 2 ? "\n" : "");
        std::printf("\n");
    }
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], kAsmParseDigests[i]) << "chunk " << i << " (cases " << i << ", " << i + values.size() << ", ...)";
}

} // namespace
