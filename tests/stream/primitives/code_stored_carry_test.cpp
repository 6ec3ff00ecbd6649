// A product's code components hold their code's image and no text: whether that code
// carries nothing from one sample to the next is read from the image's machine code when
// the product loads. Over every mono chain of the four-sample tests and the translator's
// own texts, each code component saved as an export saves it and loaded as a product
// loads it: the loaded answer never says "carries nothing" where the translator says the
// text carries, and it agrees with the translator on the feed-forward chains (plain
// arithmetic: statements, one expression, components, a constant and a conditional).
#include "engine/synth/CEngineRegistry.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/DspCarryTexts.h"
#include "tests/support/FourSampleChains.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

using namespace four_sample_chains;

class ExportBench : public ModuleBench {
public:
    ExportBench()
    {
        for (const int type : {CInstStreamCode::kAsmTypeId, CInstStreamCode::kDspTypeId}) {
            Catalogue().Define(type, {}, {ctString});
            Catalogue().Register<CInstStreamCode>(type);
        }
    }
};

struct Answers {
    bool translator = false; // the text's, as the component compiled it
    bool loaded = false;     // the product's, from the stored image alone
};

Answers AnswersFor(const Piece& piece)
{
    const int type = piece.kind == kAssembler ? CInstStreamCode::kAsmTypeId : CInstStreamCode::kDspTypeId;
    ScopedEngineSettings settings;
    ExportBench writer;
    auto* code = writer.Create<CInstStreamCode>(type);
    CMultiLineStateData state;
    state.text = piece.text;
    code->ApplyEditState(state);
    EXPECT_FALSE(code->IsErrorMarked()) << piece.text;
    Answers answers;
    answers.translator = code->GetCodeImage() && code->GetCodeImage()->CarriesNothing();
    writer.Synth().GetRegistry()->m_exporting = true;
    const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { code->SaveBin(ar); });

    ExportBench product;
    product.Synth().GetRegistry()->m_exporting = true;
    auto* loaded = product.Create<CInstStreamCode>(type);
    ReadArchive(bytes, [&](CArchive& ar) { loaded->LoadBin(ar, kCodeImageFileVersion); });
    loaded->OnAttach();
    EXPECT_TRUE(loaded->HasStoredImage()) << piece.text;
    answers.loaded = loaded->GetCodeImage() && loaded->GetCodeImage()->CarriesNothing();
    return answers;
}

// Each code component's text of the chains once, and the texts given.
template <class Texts>
std::vector<Piece> CodePieces(const std::vector<SectionCase>& chains, const Texts& texts)
{
    std::vector<Piece> pieces;
    std::set<std::string> seen;
    for (const SectionCase& c : chains) {
        for (const Piece& piece : c.pieces) {
            if (piece.kind != kUnknown && seen.insert(piece.text).second)
                pieces.push_back(piece);
        }
    }
    for (const dsp_carry_texts::CarryCase& text : texts)
        pieces.push_back({kDsp, text.text});
    return pieces;
}

TEST(CodeStoredCarry, TheLoadedAnswerNeverTakesCarryingCodeAsFeedForward)
{
    std::vector<dsp_carry_texts::CarryCase> texts(std::begin(dsp_carry_texts::kFeedForward),
                                                  std::end(dsp_carry_texts::kFeedForward));
    texts.insert(texts.end(), std::begin(dsp_carry_texts::kCarrying), std::end(dsp_carry_texts::kCarrying));
    for (const Piece& piece : CodePieces(EveryMonoChain(), texts)) {
        const Answers answers = AnswersFor(piece);
        EXPECT_TRUE(answers.translator || !answers.loaded) << piece.text;
    }
}

TEST(CodeStoredCarry, TheLoadedAnswerAgreesOnFeedForwardChains)
{
    std::vector<SectionCase> chains = BenchChains();
    chains.insert(chains.end(), std::begin(kFeedForward), std::end(kFeedForward));
    for (const Piece& piece : CodePieces(chains, std::vector<dsp_carry_texts::CarryCase>{})) {
        const Answers answers = AnswersFor(piece);
        EXPECT_TRUE(answers.translator) << piece.text;
        EXPECT_EQ(answers.loaded, answers.translator) << piece.text;
    }
}

} // namespace
