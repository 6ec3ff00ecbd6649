#pragma once
// Mono chains of code components, from the host input to the host output: the ones whose
// code carries nothing from one sample to the next (four samples a pass), the ones that
// must stay at one sample a pass, and the benchmark's feed-forward chains.
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace four_sample_chains {

constexpr int kDsp = 0;       // a code component of the DSP kind
constexpr int kAssembler = 1; // a code component of the assembler kind
constexpr int kUnknown = 2;   // a stream component that says nothing of its code

struct Piece {
    int kind;
    const char* text;
};

struct SectionCase {
    const char* what;
    std::vector<Piece> pieces;
};

inline std::ostream& operator<<(std::ostream& out, const SectionCase& c)
{
    return out << c.what;
}

inline const char* const kStep = "streamin x; streamout o; o = x * 0.999 + 0.0001;";

inline const SectionCase kFeedForward[] = {
    {"the host input alone", {}},
    {"out = in", {{0, "streamin in0; streamout out0; out0 = in0;"}}},
    {"100 statements on a local written first",
     {{0, "streamin in0; streamout out0; float x; x = in0; x = x * 0.999 + 0.0001; x = x * 0.999 + 0.0001; out0 = x;"}}},
    {"one expression", {{0, "streamin in0; streamout out0; out0 = (in0 * 0.999 + 0.0001) * 0.999 + 0.0001;"}}},
    {"components in series", {{0, kStep}, {0, kStep}, {0, kStep}}},
    {"a constant and a conditional", {{0, "streamin a; streamout o; float g = 0.5; o = a > 0 ? a * g : -a;"}}},
};

inline const SectionCase kScalar[] = {
    {"state read before written", {{0, "streamin a; streamout o; float x; x = x * 0.5 + a; o = x;"}}},
    {"a delay", {{0, "streamin a; streamout o; float z; o = z; z = a;"}}},
    {"a table write", {{0, "streamin a; streamout o; float t[4]; int i; t[i] = a; o = a;"}}},
    {"stage-0 code", {{0, "streamin a; streamout o; float g; stage(0) { g = 2; } o = a * g;"}}},
    {"a hop", {{0, "streamin a; streamout o; hop(4) { o = a; }"}}},
    {"user assembler", {{kAssembler, "streamin a; streamout o; movaps xmm0,a; movaps o,xmm0;"}}},
    {"an unknown component", {{kUnknown, "streamin a;streamout o;movaps xmm0,a;movaps o,xmm0;"}}},
    {"one carrying component among feed-forward ones",
     {{0, kStep}, {0, "streamin a; streamout o; float p; p = p + a; o = p;"}, {0, kStep}}},
};

// The bench's feed-forward chains: 100 steps as statements, as one expression and as
// 100 components, and "out = in" alone.
inline const std::vector<std::string>& BenchTexts()
{
    static const std::vector<std::string> texts = [] {
        constexpr int kSteps = 100;
        const std::string step = "x * 0.999 + 0.0001";
        std::string statements = "streamin in0; streamout out0;\r\nfloat x;\r\nx = in0;\r\n";
        std::string expression = "in0";
        for (int i = 0; i < kSteps; ++i) {
            statements += "x = " + step + ";\r\n";
            expression = "(" + expression + ") * 0.999 + 0.0001";
        }
        return std::vector<std::string>{statements + "out0 = x;\r\n",
                                        "streamin in0; streamout out0;\r\nout0 = " + expression + ";\r\n",
                                        "streamin x; streamout o;\r\no = " + step + ";\r\n"};
    }();
    return texts;
}

inline std::vector<SectionCase> BenchChains()
{
    const std::vector<std::string>& texts = BenchTexts();
    return {{"100 statements", {{0, texts[0].c_str()}}},
            {"100 steps as one expression", {{0, texts[1].c_str()}}},
            {"100 components", std::vector<Piece>(100, Piece{0, texts[2].c_str()})},
            {"out = in alone", {{0, "streamin in0; streamout out0;\r\nout0 = in0;\r\n"}}}};
}

inline std::vector<SectionCase> EveryMonoChain()
{
    std::vector<SectionCase> cases(std::begin(kFeedForward), std::end(kFeedForward));
    cases.insert(cases.end(), std::begin(kScalar), std::end(kScalar));
    for (const SectionCase& c : BenchChains())
        cases.push_back(c);
    return cases;
}

} // namespace four_sample_chains
