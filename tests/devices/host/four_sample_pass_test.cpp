// Which mono code takes four consecutive samples in one pass: a chain from the host input
// through code components to the host output, compiled in a plug-in's run mode, says in
// its output's listing whether its per-sample code carries nothing from one sample to
// the next (four samples a pass) or carries something (one sample a pass).
#include "stream/primitives/CInstStreamCode.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kAssembler = 1; // a code component of the assembler kind
constexpr int kUnknown = 2;   // a stream component that says nothing of its code
constexpr int kUnknownType = 965;

struct Piece {
    int kind; // 0: DSP code
    const char* text;
};

struct SectionCase {
    const char* what;
    std::vector<Piece> pieces;
};

std::ostream& operator<<(std::ostream& out, const SectionCase& c)
{
    return out << c.what;
}

// Host input, the pieces in series on their first stream input and output, host output.
class SectionBench : public RenderBench {
public:
    SectionBench()
    {
        bench.Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
        bench.Catalogue().Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
        bench.Catalogue().Define(kUnknownType, {ctMono}, {ctMono});
        MakeEndPoints(1, 1);
    }

    CInst* Add(const Piece& piece)
    {
        CInst* inst = nullptr;
        int output = 1; // a code component's output 0 is its text
        if (piece.kind == kUnknown) {
            auto* stream = bench.Make<CPassStream>(kUnknownType);
            stream->UseText(piece.text, piece.text); // the text is its own key
            inst = stream;
            output = 0;
        } else {
            auto* code = bench.Make<CInstStreamCode>(piece.kind == kAssembler ? CInstStreamCode::kAsmTypeId
                                                                              : CInstStreamCode::kDspTypeId);
            CMultiLineStateData edit;
            edit.text = piece.text;
            code->ApplyEditState(edit);
            EXPECT_FALSE(code->IsErrorMarked()) << piece.text;
            inst = code;
        }
        if (m_last)
            Link(m_last, int16_t(m_lastOutput), inst, 0);
        else
            Link(hostIn, 0, inst, 0);
        m_last = inst;
        m_lastOutput = output;
        return inst;
    }

    // The output's listing after a compile of the chain.
    std::string Compile()
    {
        if (!m_linked) {
            m_linked = true;
            if (m_last)
                Link(m_last, int16_t(m_lastOutput), hostOut, 0);
            else
                Link(hostIn, 0, hostOut, 0);
        }
        Synth().Recompile(true);
        EXPECT_TRUE(hostOut->IsCompiled());
        return hostOut->GetCodeListing(hostOut->NextTriggerId(), 20).GetString();
    }

private:
    ScopedRunMode m_mode{kRunModeVst3};
    CInst* m_last = nullptr;
    int m_lastOutput = 0;
    bool m_linked = false;
};

constexpr const char* kFourSamples = "\r\n***** Sample Rate ***** \r\n; 4 samples per pass\r\n";
constexpr const char* kOneSample = "\r\n***** Sample Rate ***** \r\n; one sample per pass\r\n";

const char* const kStep = "streamin x; streamout o; o = x * 0.999 + 0.0001;";

const SectionCase kFeedForward[] = {
    {"the host input alone", {}},
    {"out = in", {{0, "streamin in0; streamout out0; out0 = in0;"}}},
    {"100 statements on a local written first",
     {{0, "streamin in0; streamout out0; float x; x = in0; x = x * 0.999 + 0.0001; x = x * 0.999 + 0.0001; out0 = x;"}}},
    {"one expression", {{0, "streamin in0; streamout out0; out0 = (in0 * 0.999 + 0.0001) * 0.999 + 0.0001;"}}},
    {"components in series", {{0, kStep}, {0, kStep}, {0, kStep}}},
    {"a constant and a conditional", {{0, "streamin a; streamout o; float g = 0.5; o = a > 0 ? a * g : -a;"}}},
};

const SectionCase kScalar[] = {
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

class FeedForwardSection : public ::testing::TestWithParam<SectionCase> {};
class ScalarSection : public ::testing::TestWithParam<SectionCase> {};

std::string ListingOf(const SectionCase& c)
{
    SectionBench chain;
    for (const Piece& piece : c.pieces)
        chain.Add(piece);
    return chain.Compile();
}

TEST_P(FeedForwardSection, ListsFourSamplesPerPass)
{
    const std::string listing = ListingOf(GetParam());
    EXPECT_NE(listing.find(kFourSamples), std::string::npos) << listing;
}

TEST_P(ScalarSection, ListsOneSamplePerPass)
{
    const std::string listing = ListingOf(GetParam());
    EXPECT_NE(listing.find(kOneSample), std::string::npos) << listing;
}

INSTANTIATE_TEST_SUITE_P(Chains, FeedForwardSection, ::testing::ValuesIn(kFeedForward));
INSTANTIATE_TEST_SUITE_P(Chains, ScalarSection, ::testing::ValuesIn(kScalar));

TEST(FourSamplePass, ACarryingTextEditedToAFeedForwardOneChangesThePass)
{
    SectionBench chain;
    auto* code = static_cast<CInstStreamCode*>(chain.Add({0, "streamin a; streamout o; float x; x = x + a; o = x;"}));
    EXPECT_NE(chain.Compile().find(kOneSample), std::string::npos);
    CMultiLineStateData edit;
    edit.text = "streamin a; streamout o; float x; x = a; o = x;";
    code->ApplyEditState(edit);
    EXPECT_NE(chain.Compile().find(kFourSamples), std::string::npos);
}

} // namespace
