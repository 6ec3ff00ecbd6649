// Every row of the instruction table, assembled for each target with sample operands,
// decodes with GNU objdump (binutils) to the instruction the row says objdump prints,
// and objdump's length of each instruction is the number of bytes the encoder wrote.
#include "AsmTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using F = AsmForm;

// Operands of a sample in the dialect's text: "M" stands for each memory operand below,
// "L" for a label defined right after the instruction.
struct Sample {
    std::vector<std::string> ops;
    // A mask of the targets the sample is tried in: 1 is 32-bit code, 2 is 64-bit code and 3 is
    // both. The test ands it with its own target number, so those numbers have to stay single
    // bits.
    int targets = 3;
};

// The test looks a row's form up with at(), which throws on a missing key, so a form used by a row
// that runs in either target needs an entry here. A trailing 1, as after "p+8" in ops_rm32_imm,
// keeps that sample to 32-bit code.
const std::map<AsmForm, std::vector<Sample>> kSamples = {
    {F::ops_none, {{{}}}},
    {F::ops_r32_rm32, {{{"edx", "ebx"}}, {{"edx", "M"}}}},
    {F::ops_rm32_r32, {{{"edx", "ebx"}}, {{"M", "ebx"}}}},
    {F::ops_rm32_cl, {{{"edx", "cl"}}, {{"M", "cl"}}}},
    {F::ops_cl_rm32, {{{"cl", "ebx"}}, {{"cl", "M"}}}},
    {F::ops_r32_imm, {{{"edx", "5"}}}},
    {F::ops_rm32_imm8, {{{"edx", "3"}}, {{"M", "3"}}}},
    {F::ops_rm32_imm, {{{"edx", "5"}}, {{"M", "5"}}, {{"edx", "p+8"}, 1}}},
    {F::ops_r32_rm32_imm, {{{"edx", "ebx", "5"}}, {{"edx", "M", "5"}}}},
    {F::ops_xmm_xmm, {{{"xmm2", "xmm3"}}}},
    {F::ops_xmm_m, {{{"xmm2", "M"}}}},
    {F::ops_xmm_xmmm, {{{"xmm2", "xmm3"}}, {{"xmm2", "M"}}}},
    {F::ops_m_xmm, {{{"M", "xmm3"}}}},
    {F::ops_rm32_xmm, {{{"edx", "xmm3"}}, {{"M", "xmm3"}}}},
    {F::ops_xmm_rm32, {{{"xmm2", "ebx"}}, {{"xmm2", "M"}}}},
    {F::ops_xmmm_xmm, {{{"xmm2", "xmm3"}}, {{"M", "xmm3"}}}},
    {F::ops_r32_xmmm, {{{"edx", "xmm3"}}, {{"edx", "M"}}}},
    {F::ops_xmm_imm8, {{{"xmm2", "3"}}}},
    {F::ops_xmm_xmmm_pred, {{{"xmm2", "xmm3", "1"}}, {{"xmm2", "M", "6"}}}},
    {F::ops_xmm_xmmm_imm8, {{{"xmm2", "xmm3", "3"}}, {{"xmm2", "M", "3"}}}},
    {F::ops_st0_sti, {{{"st(0)", "st(3)"}}}},
    {F::ops_sti_st0, {{{"st(3)", "st(0)"}}}},
    {F::ops_sti, {{{"st(3)"}}}},
    {F::ops_m, {{{"M"}}}},
    {F::ops_rm32, {{{"edx"}}, {{"M"}}}},
    {F::ops_imm, {{{"16"}}}},
    {F::ops_label, {{{"L"}}}},
    {F::ops_rm32_64, {{{"edx"}}, {{"rsi"}}, {{"M"}}}},
    {F::ops_r64_rm64, {{{"rdx", "rbx"}}, {{"rdx", "M"}}}},
    {F::ops_rm64_r64, {{{"rdx", "rbx"}}, {{"M", "rbx"}}}},
    {F::ops_r64_imm64, {{{"rdx", "5"}}, {{"rdx", "4886718345"}}, {{"rdx", "p+8"}}}},
    {F::ops_rm64_imm, {{{"rdx", "5"}}, {{"M", "5"}}}},
    {F::ops_r64_rm32, {{{"rdx", "ebx"}}, {{"rdx", "M"}}}},
    {F::ops_rmx_imm, {{{"edx", "5"}}, {{"rdx", "5"}}, {{"M", "5"}}, {{"edx", "p+8"}}}},
    {F::ops_rx_rmx, {{{"edx", "ebx"}}, {{"rdx", "rbx"}}, {{"rdx", "M"}}}},
    {F::ops_rmx_rx, {{{"M", "ebx"}}, {{"M", "rbx"}}}},
};

// A memory operand as the dialect writes it and as objdump prints it in each target.
struct Memory {
    const char* text;
    const char* shown32;
    // Null where the operand has no 64-bit sample; targets must then leave bit 2 out, because
    // ShowOperand appends this text without checking it.
    const char* shown64;
    int targets;
};

// The first entry also serves as the single pass for samples without a memory operand, so its
// targets must stay 3 or those samples would be skipped in one target.
const Memory kMemory[] = {
    {"[ecx+8]", "[ecx+0x8]", "[rcx+0x8]", 3},
    {"[edx+eax*4+16]", "[edx+eax*4+0x10]", "[rdx+rax*4+0x10]", 3},
    {"v", "[ebp+0x0]", "[rbp+0x0]", 3},       // a variable, not yet placed
    {"[ecx*4+p]", "[ecx*4+0x0]", nullptr, 1}, // a constant's address, not yet bound
};

// The position in these register tables is the number RegisterCode returns, so all three must keep
// the same order: "edx" gives 2, which ShowOperand turns into "edx", "rdx" or "dl" according to
// the kind.
const char* const kReg32[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
const char* const kReg64[] = {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi"};
const char* const kReg8[] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
// Indexed by the sample's immediate: 1 shows as "lt" and 6 as "nle".
const char* const kPredicates[] = {"eq", "lt", "le", "unord", "neq", "nlt", "nle", "ord"};

int RegisterCode(const std::string& name)
{
    // Reads a single digit, which is enough for xmm0 to xmm7.
    if (name.rfind("xmm", 0) == 0)
        return name[3] - '0';
    // The byte registers are not searched below, so the one that the samples use is answered here.
    if (name == "cl")
        return 1;
    for (int i = 0; i < 8; ++i) {
        if (name == kReg32[i] || name == kReg64[i])
            return i;
    }
    return -1;
}

long long ImmediateOf(const Sample& s)
{
    // The immediate is always the last operand. For "p+8" only the 8 counts, since p has no
    // address yet and adds zero. The type is long long because 4886718345 does not fit in 32 bits.
    const std::string& last = s.ops.back();
    return std::stoll(last.rfind("p+", 0) == 0 ? last.substr(2) : last);
}

std::string Hex(unsigned long long v)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", v);
    return text;
}

// One operand in objdump's notation: a register of the kind's class, or the memory
// operand with the kind's size.
std::string ShowOperand(const std::string& op, char kind, const Memory* memory, int target)
{
    // Kind 'w' follows the target's word size, and has to be settled first because both the memory
    // sizes and the register names below depend on it.
    if (kind == 'w')
        kind = target == 2 ? 'q' : 'r';
    if (op == "M") {
        // Kinds 's' and 'l' differ from 'r' and 'q' only for registers: in memory they are a DWORD
        // and a QWORD, while a register of either kind falls to the default below and shows as
        // xmm.
        const char* size = kind == 'r' || kind == 's'   ? "DWORD"
                           : kind == 'q' || kind == 'l' ? "QWORD"
                           : kind == 'b'                ? "BYTE"
                                                        : "XMMWORD";
        return std::string(size) + " PTR " + (target == 2 ? memory->shown64 : memory->shown32);
    }
    const int code = RegisterCode(op);
    switch (kind) {
    case 'r': return kReg32[code];
    case 'q': return kReg64[code];
    case 'b': return kReg8[code];
    default: return "xmm" + std::to_string(code);
    }
}

// The row's objdump text with the sample's operands put in.
std::string Expected(const AsmInstruction& row, const Sample& s, const Memory* memory, int target,
                     unsigned end)
{
    std::string out;
    for (const char* p = row.objdump; *p; ++p) {
        if (*p != '{') {
            out += *p;
            continue;
        }
        const char* close = p;
        while (*close != '}')
            ++close;
        const std::string field(p + 1, close);
        // Leaves p on the closing brace, so that the loop's own step goes on with the character
        // after the field.
        p = close;
        if (field == "i")
            out += Hex((unsigned long long)ImmediateOf(s));
        else if (field == "j")
            out += Hex(end + (s.ops[0] == "L" ? 0 : ImmediateOf(s)));
        else if (field == "p")
            out += kPredicates[ImmediateOf(s)];
        else if (field == "st")
            out += s.ops[s.ops[0] == "st(0)" && s.ops.size() > 1 ? 1 : 0];
        else
            out += ShowOperand(s.ops[field[0] == 'a' ? 0 : 1], field[2], memory, target);
    }
    return out;
}

// What was handed to the encoder last: the row a text reached.
class RowProbe : public IAsmInstructionSink {
public:
    // Takes the place of the current sink and keeps it, so that instructions can be passed on; the
    // destructor puts it back. Copies are deleted because a second destructor would set the sink
    // again.
    RowProbe() { m_encoder = SetAsmInstructionSink(this); }
    ~RowProbe() override { SetAsmInstructionSink(m_encoder); }
    RowProbe(const RowProbe&) = delete;
    RowProbe& operator=(const RowProbe&) = delete;
    void OnInstruction(CAsmCompiler& compiler, const AsmInstruction& row) override
    {
        last = &row;
        m_encoder->OnInstruction(compiler, row);
    }
    // Compared with the table's rows by address, and set to null by the test before each text so
    // that an earlier row cannot be taken for this one's.
    const AsmInstruction* last = nullptr;

private:
    IAsmInstructionSink* m_encoder = nullptr;
};

struct Placed {
    std::string text;
    unsigned start;
    unsigned length;
    std::string expected;
};

struct Decoded {
    unsigned length;
    std::string text;
};

// objdump's lines, by offset: byte count and instruction text with the padding after
// the mnemonic and any trailing comment taken out.
std::map<unsigned, Decoded> RunObjdump(const std::vector<BYTE>& code, int target)
{
    // mkstemp writes the unique name over the X's in place, so path names the real file
    // afterwards.
    std::string path = testing::TempDir() + "asm_objdump_XXXXXX";
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    if (fd < 0)
        return {};
    const bool written = write(fd, code.data(), code.size()) == ssize_t(code.size());
    close(fd);
    EXPECT_TRUE(written);
    // The raw file has no sections or addresses, so -D decodes all of it from offset 0. An x86
    // instruction has at most 15 bytes, so a width of 16 keeps each on one line and its byte count
    // whole.
    const std::string command = std::string("objdump -D -b binary -M intel --insn-width=16 -m ") +
                                (target == 2 ? "i386:x86-64 " : "i386 ") + path;
    std::map<unsigned, Decoded> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // The groups are offset, bytes, mnemonic, operands and comment. Heading lines do not match
        // and are passed over.
        const std::regex line(R"(^\s*([0-9a-f]+):\t([0-9a-f ]+)\t(\S+)\s*([^#]*?)\s*(#.*)?$)");
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string text(buffer);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            std::smatch m;
            if (!std::regex_match(text, m, line))
                continue;
            const std::string bytes = m[2];
            // Two hex digits make a byte: "8b 51 08" leaves six digits, so 3.
            const unsigned count = unsigned(std::regex_replace(bytes, std::regex(" "), "").size() / 2);
            const std::string operands = m[4];
            lines[unsigned(std::stoul(m[1], nullptr, 16))] =
                Decoded{count, operands.empty() ? std::string(m[3]) : m[3].str() + " " + operands};
        }
        EXPECT_EQ(pclose(pipe), 0) << "objdump (binutils) is needed: " << command;
    }
    unlink(path.c_str());
    return lines;
}

std::string Text(const AsmInstruction& row, const Sample& s, const Memory* memory)
{
    // Each text declares v and p, whether used or not, so any operand can be put in: "float v;
    // __const p; mov edx,[ecx+8];".
    std::string text = std::string("float v; __const p; ") + row.mnemonic;
    for (size_t i = 0; i < s.ops.size(); ++i)
        text += (i ? "," : " ") + (s.ops[i] == "M" ? std::string(memory->text) : s.ops[i]);
    text += ";";
    if (!s.ops.empty() && s.ops[0] == "L")
        text += "L:";
    return text;
}

bool RunsIn(const AsmInstruction& row, int target)
{
    if (row.opcode[0] == 0x48 && target == 1)
        return false; // refused, see the encoding tests
    // Rows marked Any run in both targets, Code64 rows only in target 2, and the rest only in
    // target 1.
    return row.code == AsmCode::Any || (row.code == AsmCode::Code64) == (target == 2);
}

TEST(AsmObjdump, EveryFormDecodesToItsInstructionWithItsLength)
{
    for (const int target : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "target " << target);
        // All instructions of a target are joined into one buffer, so objdump runs once per
        // target. It decodes straight through, so one wrong length can also upset the instructions
        // after it; the first failure tells the most.
        std::vector<BYTE> code;
        std::vector<Placed> placed;
        RowProbe probe;
        for (const AsmInstruction& row : GetAsmInstructionTable()) {
            if (!RunsIn(row, target))
                continue;
            int reached = 0;
            for (const Sample& s : kSamples.at(row.form)) {
                if (!(s.targets & target))
                    continue;
                const bool memoryForm = std::find(s.ops.begin(), s.ops.end(), "M") != s.ops.end();
                for (const Memory& memory : kMemory) {
                    // Without a memory operand the passes would all be the same text, so only the
                    // first is kept.
                    if (!(memory.targets & target) || (!memoryForm && &memory != kMemory))
                        continue;
                    const std::string text = Text(row, s, memoryForm ? &memory : nullptr);
                    probe.last = nullptr;
                    auto image = AssembleCode(text.c_str(), target);
                    // A sample that an earlier form of the mnemonic takes belongs to that row.
                    if (image->IsFailed() || probe.last != &row)
                        continue;
                    ++reached;
                    const unsigned start = unsigned(code.size());
                    const unsigned length = unsigned(image->GetSectionSize(1));
                    code.insert(code.end(), image->GetSectionData(1), image->GetSectionData(1) + length);
                    const Memory* m = memoryForm ? &memory : nullptr;
                    placed.push_back({text, start, length, Expected(row, s, m, target, start + length)});
                }
            }
            // Samples that fail or reach another row are skipped silently above, so this is what
            // catches a row that no sample reached.
            EXPECT_GT(reached, 0) << row.mnemonic << " " << GetAsmFormName(row.form) << " untested";
        }
        const std::map<unsigned, Decoded> decoded = RunObjdump(code, target);
        ASSERT_FALSE(decoded.empty());
        for (const Placed& p : placed) {
            SCOPED_TRACE(p.text);
            const auto found = decoded.find(p.start);
            // Stops here because the iterator is read below; a missing start means that the
            // decoding ran across this instruction's beginning.
            ASSERT_NE(found, decoded.end()) << "no instruction starts at " << p.start;
            EXPECT_EQ(found->second.text, p.expected);
            EXPECT_EQ(found->second.length, p.length);
        }
    }
}

} // namespace
