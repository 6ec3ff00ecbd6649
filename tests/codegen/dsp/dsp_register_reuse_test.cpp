// Keeping values in registers must never change a result. Every golden text and a few
// hundred generated ones are assembled with register reuse on and off, run side by side
// on the same data, and compared bit for bit over the whole data block (every variable,
// every lane) after every sample; the texts must also assemble both ways for 32-bit code.
#include "DspGoldenTexts.h"
#include "DspRunKit.h"

#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/image/CVar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class RegisterReuse {
public:
    explicit RegisterReuse(bool on) : m_previous(SetAsmRegisterReuse(on)) {}
    ~RegisterReuse() { SetAsmRegisterReuse(m_previous); }
    RegisterReuse(const RegisterReuse&) = delete;
    RegisterReuse& operator=(const RegisterReuse&) = delete;

private:
    bool m_previous;
};

// The text assembled with register reuse, and without.
std::pair<std::unique_ptr<CCodeImage>, std::unique_ptr<CCodeImage>> AssembleBothWays(const CString& text,
                                                                                   int target)
{
    RegisterReuse on(true);
    auto with = AssembleCode(text, target);
    SetAsmRegisterReuse(false);
    return {std::move(with), AssembleCode(text, target)};
}

// Fills every float and double variable with values from `seed`; with `inputsOnly`, just
// the variables that input connectors feed. Integers and arrays stay as declared, so that
// indexes keep to their arrays.
void Fill(DspProgram& program, unsigned seed, bool inputsOnly)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.5, 1.5);
    const CCodeImage& image = program.Image();
    std::vector<CString> inputs;
    for (const CCodeImage::ConnectorDecl& input : image.GetInputs())
        inputs.push_back(input.name);
    for (int i = 0; i < image.GetVariableCount(); ++i) {
        const CVar* var = image.GetVariable(i);
        if (inputsOnly && std::find(inputs.begin(), inputs.end(), var->GetName()) == inputs.end())
            continue;
        BYTE* slot = program.Data() + var->GetDataOffset();
        for (int lane = 0; lane < 4; ++lane) {
            if (var->GetTypeCode() == vtFloat)
                reinterpret_cast<float*>(slot)[lane] = float(value(random));
            else if (var->GetTypeCode() == vtDouble)
                reinterpret_cast<double*>(slot)[lane] = value(random);
        }
    }
}

// The first variable and lane where the two blocks differ, for the failure message.
std::string FirstDifference(const DspProgram& program, const BYTE* a, const BYTE* b, int size)
{
    int at = 0;
    while (at < size && a[at] == b[at])
        ++at;
    const CCodeImage& image = program.Image();
    for (int i = 0; i < image.GetVariableCount(); ++i) {
        const CVar* var = image.GetVariable(i);
        const int offset = var->GetDataOffset();
        if (at >= offset && at < offset + int(var->SizeInBytes()))
            return std::string(var->GetName().GetString()) + " byte " + std::to_string(at - offset);
    }
    return "engine byte " + std::to_string(at);
}

void ExpectSameRuns(const std::string& dsp, int samples)
{
    DspProgram with, without;
    {
        RegisterReuse on(true);
        ASSERT_EQ(with.Build(dsp), "") << dsp;
    }
    {
        RegisterReuse off(false);
        ASSERT_EQ(without.Build(dsp), "") << dsp;
    }
    ASSERT_EQ(with.Size(), without.Size());
    Fill(with, 1, false);
    Fill(without, 1, false);
    with.RunInit();
    without.RunInit();
    for (int sample = 0; sample < samples; ++sample) {
        Fill(with, 100u + unsigned(sample), true);
        Fill(without, 100u + unsigned(sample), true);
        with.RunSample(sample);
        without.RunSample(sample);
        ASSERT_EQ(std::memcmp(with.Data(), without.Data(), size_t(with.Size())), 0)
            << "sample " << sample << ": "
            << FirstDifference(with, with.Data(), without.Data(), with.Size()) << "\n"
            << dsp;
    }
}

// Both ways for 32-bit code too: it assembles, keeps the same variables and never grows.
void ExpectBothWaysFor32Bit(const std::string& dsp)
{
    const DspTranslation t = TranslateDspCode(CString(dsp.c_str(), int(dsp.size())));
    ASSERT_TRUE(t.ok);
    const auto [with, without] = AssembleBothWays(t.text, 1);
    ASSERT_FALSE(with->IsFailed()) << dsp;
    ASSERT_FALSE(without->IsFailed()) << dsp;
    ASSERT_EQ(with->GetVariableCount(), without->GetVariableCount());
    for (int section = 0; section < kCodeImageSectionCount; ++section)
        EXPECT_LE(with->GetSectionSize(section), without->GetSectionSize(section)) << dsp;
}

class GoldenWithRegisterReuse : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenWithRegisterReuse, RunsBitIdenticalToTheCodeWithoutIt)
{
    ExpectSameRuns(GetParam().input, 48);
    ExpectBothWaysFor32Bit(GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(Texts, GoldenWithRegisterReuse, ::testing::ValuesIn(kGolden));

// Random statements over a few variables of each type: chains of assignments that read
// what the statement before wrote, mixed with blocks, lane selections, conditionals and
// functions, which is where a value kept in a register could go stale.
class TextGenerator {
public:
    explicit TextGenerator(unsigned seed) : m_random(seed) {}

    std::string Text()
    {
        std::string text = "streamin in0, in1;\nstreamout out0;\nfloat a, b, c, s = 0.5;\n"
                           "double d, e;\nint i, j;\nfloat buf[4];\n";
        const int statements = Pick(4, 24);
        for (int n = 0; n < statements; ++n)
            text += Statement(0);
        return text;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    template <size_t N> const char* OneOf(const char* const (&words)[N]) { return words[Pick(0, int(N) - 1)]; }

    std::string Target()
    {
        static const char* const kTargets[] = {"a", "b", "c", "s", "out0", "d", "e", "a{0,2}", "b(1)",
                                               "buf[1]", "i", "c{1,3}"};
        return OneOf(kTargets);
    }

    std::string Value(int depth)
    {
        static const char* const kLeaves[] = {"a", "b", "c", "s", "in0", "in1", "out0", "d", "e", "i",
                                              "j", "0.25", "3", "buf[2]", "a(2)", "b{1,2}"};
        static const char* const kOperators[] = {" + ", " - ", " * ", " / ", " < ", " > ", " & ", " | "};
        static const char* const kFunctions[] = {"abs", "sqrt", "floor", "sign", "sin1", "-"};
        const int kind = depth > 2 ? 0 : Pick(0, 4);
        if (kind == 0)
            return OneOf(kLeaves);
        if (kind == 1)
            return "(" + Value(depth + 1) + ")";
        if (kind == 2)
            return std::string(OneOf(kFunctions)) + "(" + Value(depth + 1) + ")";
        if (kind == 3)
            return "(" + Value(depth + 1) + " < " + Value(depth + 1) + " ? " + Value(depth + 1) + " : " +
                   Value(depth + 1) + ")";
        return Value(depth + 1) + OneOf(kOperators) + Value(depth + 1);
    }

    std::string Statement(int depth)
    {
        const int kind = depth > 0 ? Pick(0, 5) : Pick(0, 8);
        if (kind == 6)
            return "hop(" + std::to_string(1 << Pick(1, 3)) + ") {\n" + Block(depth) + "}\n";
        if (kind == 7)
            return "loop(" + std::to_string(Pick(1, 3)) + ") {\n" + Block(depth) + "}\n";
        if (kind == 8)
            return "stage(" + std::to_string(Pick(0, 3)) + ") {\n" + Block(depth) + "}\n";
        // Most statements read what the one before wrote.
        const std::string target = Target();
        const char* assign = kind == 5 ? " += " : " = ";
        return target + assign + Value(0) + ";\n" + target + " = " + target + " * s + " + Value(1) + ";\n";
    }

    std::string Block(int depth)
    {
        std::string block;
        for (int n = Pick(1, 3); n > 0; --n)
            block += Statement(depth + 1);
        return block;
    }

    std::mt19937 m_random;
};

TEST(GeneratedWithRegisterReuse, RunsBitIdenticalToTheCodeWithoutIt)
{
    int translated = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const std::string text = TextGenerator(seed).Text();
        if (!TranslateDspCode(CString(text.c_str(), int(text.size()))).ok)
            continue;
        ++translated;
        ExpectSameRuns(text, 24);
        ExpectBothWaysFor32Bit(text);
        if (HasFatalFailure())
            return;
    }
    // The generator must keep writing texts that the translator takes.
    EXPECT_GT(translated, 200);
}

// What the pass is for: a statement that reads what the one before stored takes it from
// the register, so the code gets shorter.
TEST(RegisterReuse, DropsTheReloadOfAValueJustStored)
{
    const DspTranslation t = TranslateDspCode("float x; x = x * 0.5; x = x * 0.5; x = x * 0.5;");
    ASSERT_TRUE(t.ok);
    const auto [with, without] = AssembleBothWays(t.text, 2);
    // Two reloads of x, seven bytes each (0F 28, the addressing byte, a 32-bit displacement).
    EXPECT_EQ(with->GetSectionSize(1), without->GetSectionSize(1) - 2 * 7);
}

} // namespace
