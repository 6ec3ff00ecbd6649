// The array FFT and its inverse, the magnitude/phase conversions and the decibel converter.
#include "components/data/arrays/CInstSpectralArrays.h"

#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

using Floats = std::vector<float>;
// Single precision puts this slightly above pi, so a magnitude of 2 at this phase gives an
// imaginary part of about -2e-7 rather than 0, which is still inside the 1e-6 tolerance used
// below.
constexpr float kPi = std::numbers::pi_v<float>;

class SpectralBench : public ArrayBench {
public:
    SpectralBench()
    {
        // 1195 to 1198 are the two-array components that MakePair builds; 229 is the decibel
        // converter, which its own test makes directly.
        for (int id : {1195, 1196, 1197, 1198, 229})
            DefineFromCatalogue(id);
    }
    CInst* MakePair(int typeId)
    {
        switch (typeId) {
        case 1195: return Make<CInstFloatArrayFFT>(typeId);
        case 1196: return Make<CInstFloatArrayIFFT>(typeId);
        case 1197: return Make<CInstFloatArrayToMagPhase>(typeId);
        // Every id without a case lands here, so a further pair component needs its own case or it
        // is built as this class.
        default: return Make<CInstFloatArrayFromMagPhase>(typeId);
        }
    }
};

// A pair component with both array inputs fed and a probe on each output.
struct PairRig {
    // Members are initialised in the order of their declaration, not of this list, so pair has to
    // stay declared before the sources and probes that are linked to it.
    PairRig(SpectralBench& bench, int typeId)
        : bench(bench),
          pair(bench.MakePair(typeId)),
          first(bench.Feed(pair, 0, ctFloatArray)),
          second(bench.Feed(pair, 1, ctFloatArray)),
          out0(bench.Probe(pair, 0)),
          out1(bench.Probe(pair, 1))
    {
        // Drops whatever reached the probes while the links were made, so the tests count only the
        // triggers they cause.
        ArrayBench::Forget({out0, out1});
    }
    // Input 2 is the go input; inputs 0 and 1 carry the arrays.
    void Go() { pair->L2R_TriggerId(bench.NewId(), 2); }
    // Copies the array, so the result stays valid after a later run. The component has to answer
    // with an array even when it has no results.
    Floats Output(int16_t output) { return *pair->R2L_GetFloatArray(bench.NewId(), output); }

    SpectralBench& bench;
    CInst* pair;
    CValueInst* first;
    CValueInst* second;
    CProbeInst* out0;
    CProbeInst* out1;
};

// A size mismatch leaves only this helper, before the loop could index past the shorter array; the
// calling test carries on.
void ExpectNear(const Floats& got, const Floats& want, float tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << i;
}

TEST(SpectralPairs, TheEdgeCases)
{
    // std::nullopt leaves a source without an array, while Floats{} gives it an empty one.
    struct Case {
        const char* name;
        int typeId;
        std::optional<Floats> first, second;
        Floats wantFirst, wantSecond;
    };
    // The forward transform divides by the length: an impulse of 1 over four elements gives 0.25
    // in each bin, and four ones give 4 / 4 = 1 in bin 0. The shorter input is padded with zeros,
    // so real {0, 1} with imaginary {1} is read as i and 1, with phases pi/2 and 0.
    const Case cases[] = {
        {"FFT of an impulse at 0, imaginary unlinked", 1195, Floats{1, 0, 0, 0}, std::nullopt,
         {0.25f, 0.25f, 0.25f, 0.25f}, {0, 0, 0, 0}},
        // The leading four are transformed; elements 4 and 5 keep the padded input.
        {"FFT of six elements", 1195, Floats{1, 1, 1, 1, 7, 8}, Floats{}, {1, 0, 0, 0, 7, 8}, {0, 0, 0, 0, 0, 0}},
        {"inverse FFT is unscaled", 1196, Floats{1, 0}, Floats{0, 0}, {1, 1}, {0, 0}},
        {"inverse FFT with a shorter real input", 1196, Floats{0.5f}, Floats{0.25f, 0}, {0.5f, 0.5f},
         {0.25f, 0.25f}},
        {"to magnitude and phase, imaginary shorter", 1197, Floats{0, 1}, Floats{1}, {1, 1}, {kPi / 2, 0}},
        {"from magnitude and phase", 1198, Floats{2}, Floats{kPi}, {-2}, {0}},
        {"conversion of nothing gives empty arrays", 1197, std::nullopt, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectralBench bench;
        PairRig rig(bench, c.typeId);
        // The arrays are set after linking, so the results checked below come from the go trigger.
        rig.first->floats = c.first;
        rig.second->floats = c.second;
        rig.Go();
        ExpectNear(rig.Output(0), c.wantFirst, 1e-6f);
        ExpectNear(rig.Output(1), c.wantSecond, 1e-6f);
        // This holds for the last case too: a conversion without any input still fires each output
        // once.
        EXPECT_EQ(rig.out0->triggers.size(), 1u);
        EXPECT_EQ(rig.out1->triggers.size(), 1u);
    }
}

// The forward transform's division by 8 and the unscaled inverse cancel out. Eight is a power of
// two, so no element is left untransformed.
TEST(SpectralPairs, ForwardThenInverseReturnsTheInput)
{
    SpectralBench bench;
    PairRig forward(bench, 1195);
    CInst* inverse = bench.MakePair(1196);
    bench.Connect(forward.pair, 0, inverse, 0);
    bench.Connect(forward.pair, 1, inverse, 1);
    const Floats input{0.5f, -1, 0.25f, 0.75f, 0, -0.5f, 1, 0.125f};
    forward.first->floats = input;
    forward.Go();
    // The forward outputs arrive at the inverse's array inputs, which do not start it, so it needs
    // a go trigger of its own.
    inverse->L2R_TriggerId(bench.NewId(), 2);
    ExpectNear(*inverse->R2L_GetFloatArray(bench.NewId(), 0), input, 1e-6f);
    ExpectNear(*inverse->R2L_GetFloatArray(bench.NewId(), 1), Floats(8, 0.0f), 1e-6f);
}

// The transforms fire each output with its own fresh id and nothing when there is no
// input; the conversions fire both with the renewed incoming id.
TEST(SpectralPairs, WhatFiresAndWithWhichIds)
{
    for (int typeId : {1195, 1196}) {
        SCOPED_TRACE(typeId);
        SpectralBench bench;
        PairRig rig(bench, typeId);
        // A first run with input leaves results of two elements, so the run without input can show
        // that they are kept.
        rig.first->floats = Floats{1, 2};
        rig.Go();
        ArrayBench::Forget({rig.out0, rig.out1});
        rig.first->floats.reset();
        rig.Go();
        EXPECT_TRUE(rig.out0->triggers.empty());
        EXPECT_TRUE(rig.out1->triggers.empty());
        EXPECT_EQ(rig.Output(0).size(), 2u) << "the last results stay";
        rig.first->floats = Floats{1, 2};
        const CallId incoming = bench.NewId();
        rig.pair->L2R_TriggerId(incoming, 2);
        ASSERT_EQ(rig.out0->triggers.size(), 1u);
        ASSERT_EQ(rig.out1->triggers.size(), 1u);
        // The two outputs must differ from each other as well, since one fresh id shared by both
        // would pass the check above.
        EXPECT_NE(rig.out0->triggers[0].id, incoming);
        EXPECT_NE(rig.out0->triggers[0].id, rig.out1->triggers[0].id);
    }
    // No source is given an array here, so this also shows that the conversions fire without
    // input.
    for (int typeId : {1197, 1198}) {
        SCOPED_TRACE(typeId);
        SpectralBench bench;
        PairRig rig(bench, typeId);
        const CallId incoming = bench.NewId();
        rig.pair->L2R_TriggerId(incoming, 2);
        ASSERT_EQ(rig.out0->triggers.size(), 1u);
        ASSERT_EQ(rig.out1->triggers.size(), 1u);
        EXPECT_EQ(rig.out0->triggers[0].id, rig.out1->triggers[0].id);
    }
}

TEST(SpectralPairs, OnlyTheGoInputActs)
{
    for (int typeId : {1195, 1196, 1197, 1198}) {
        SCOPED_TRACE(typeId);
        SpectralBench bench;
        PairRig rig(bench, typeId);
        rig.first->floats = Floats{1, 2};
        // An array is waiting at input 0, so a component that acted on either trigger would have
        // something to convert.
        for (int16_t input : {int16_t(0), int16_t(1)})
            rig.pair->L2R_TriggerId(bench.NewId(), input);
        EXPECT_TRUE(rig.out0->triggers.empty());
        EXPECT_TRUE(rig.Output(0).empty());
    }
}

TEST(SpectralPairs, BodiesRoundTripByteExactAndAShortBodyKeepsTheResults)
{
    BodyBytes body;
    // The body is a count and its floats, twice, and the counts may differ. The NaN carries an
    // extra payload bit, which only a copy of the exact bits preserves; bytes are compared because
    // a NaN never equals itself.
    body.Int(2).Float(0.5f).Bits(0x7FC00001u).Int(1).Float(-3);
    for (int typeId : {1195, 1196, 1197, 1198}) {
        SCOPED_TRACE(typeId);
        SpectralBench bench;
        CInst* pair = bench.MakePair(typeId);
        EXPECT_EQ(DataBench::LoadBody(pair, body.bytes, kCurrentVersion), 0u);
        EXPECT_EQ(DataBench::SaveBody(pair), body.bytes);
        CInst* empty = bench.MakePair(typeId);
        // A negative count loads as an empty array and is saved again as 0.
        DataBench::LoadBody(empty, BodyBytes().Int(0).Int(-4).bytes, kCurrentVersion);
        EXPECT_EQ(DataBench::SaveBody(empty), BodyBytes().Int(0).Int(0).bytes);

        BodyBytes claims;
        // The second array claims 2^30 elements with none behind them. The first is readable, yet
        // it must not replace the old one: a load takes both arrays or neither.
        claims.Int(1).Float(1).Int(1 << 30);
        EXPECT_THROW(DataBench::LoadBody(pair, claims.bytes, kCurrentVersion), CArchiveException);
        EXPECT_EQ(DataBench::SaveBody(pair), body.bytes);
    }
}

// The conversion is 20 * log10(x): 10 gives 20, 0.1 gives -20, and 0 gives minus infinity instead
// of being clamped.
TEST(FloatArrayDecibel, ConvertsEveryElementWithoutAFloor)
{
    struct Case {
        std::optional<Floats> input;
        Floats want;
    };
    const float minusInf = -std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {Floats{1, 10, 0.1f}, {0, 20, -20}},
        {Floats{0}, {minusInf}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SpectralBench bench;
        auto* decibel = bench.Make<CInstFloatArrayDecibel>(229);
        CValueInst* source = bench.Feed(decibel, 0, ctFloatArray);
        CProbeInst* probe = bench.Probe(decibel);
        ArrayBench::Forget({probe});
        source->floats = c.input;
        const CallId incoming = bench.NewId();
        // Unlike in the pair components, the array input itself starts the conversion.
        decibel->L2R_TriggerId(incoming, 0);
        const Floats got = *decibel->R2L_GetFloatArray(bench.NewId(), 0);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Infinity needs an exact comparison, because the difference of two equal infinities
            // is NaN and fails any tolerance.
            if (std::isinf(c.want[i]))
                EXPECT_EQ(got[i], c.want[i]);
            else
                EXPECT_NEAR(got[i], c.want[i], 1e-5f);
        }
        ASSERT_EQ(probe->triggers.size(), 1u);
        EXPECT_NE(probe->triggers[0].id, incoming);
        // The input is pulled under an id of the converter's own, not the incoming one.
        EXPECT_NE(source->pullIds.back(), incoming);
    }
    SpectralBench bench;
    auto* decibel = bench.Make<CInstFloatArrayDecibel>(229);
    // Source is used instead of Feed so that the value is there before the link is made; no
    // trigger follows, and the logarithm of -1 shows as NaN.
    CValueInst* source = bench.Source(ctFloatArray);
    source->floats = Floats{-1};
    bench.Connect(source, 0, decibel, 0);
    EXPECT_TRUE(std::isnan(decibel->R2L_GetFloatArray(bench.NewId(), 0)->at(0))) << "linking converts at once";
}

} // namespace
