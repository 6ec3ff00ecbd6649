// Stream primitives in a product of the real deliverable, rendered by the test host: a
// multiplier made under its retired id and a negation between the plug-in's inputs and
// outputs give exact samples, and so do delay lines that take their length on loading, a
// sine table function and a ramp, whose phase runs on across the host's blocks, a
// de-zipper, which the plug-in builds from its built-in module on loading, and the
// band-limited saw and low-pass coefficients, which read the engine's wave tables.
#include "ProductBundle.h"

#include "codegen/asm/image/WaveTables.h"
#include "stream/primitives/CInstStreamDezip.h"
#include "tests/stream/primitives/GlideModel.h"

#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// L out = L in x R in (type 78, the retired multiplier); R out = 0 - R in (type 1135).
std::string WriteMathsBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* const* in = product.in;
    CInst* const* out = product.out;
    CInst* multiply = product.Make(root, 78, 20, 1);
    EXPECT_EQ(multiply->GetTypeId(), 20);
    CInst* negate = product.Make(root, 1135, 20, 3);
    root->AddLink(in[0], 0, multiply, 0);
    root->AddLink(in[1], 0, multiply, 1);
    root->AddLink(multiply, 0, out[0], 0);
    root->AddLink(in[1], 0, negate, 0);
    root->AddLink(negate, 0, out[1], 0);
    return WriteNamedBundle(folder, "Maths", 0x2345678a, *root);
}

TEST(StreamPrimitivesHost, MathsPrimitivesRenderExactSamples)
{
    TempFolder folder;
    const auto [input, output] = RenderBundle(folder, WriteMathsBundle(folder), 1200);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), 1200u);
    for (size_t i = 0; i < 1200; ++i) {
        ASSERT_EQ(output.channels[0][i], input.channels[0][i] * input.channels[1][i]) << i;
        ASSERT_EQ(output.channels[1][i], 0.0f - input.channels[1][i]) << i;
    }
}

// L out = float line (L in); R out = narrowed double line (widened R in). Neither line's
// length input is linked: on loading each takes length 1, a delay of 2 samples.
std::string WriteDelayBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* const* in = product.in;
    CInst* const* out = product.out;
    CInst* line = product.Make(root, 77, 20, 1);
    CInst* widen = product.Make(root, 520, 14, 3);
    CInst* lineDouble = product.Make(root, 1141, 20, 3);
    CInst* narrow = product.Make(root, 521, 26, 3);
    root->AddLink(in[0], 0, line, 0);
    root->AddLink(line, 0, out[0], 0);
    root->AddLink(in[1], 0, widen, 0);
    root->AddLink(widen, 0, lineDouble, 0);
    root->AddLink(lineDouble, 0, narrow, 0);
    root->AddLink(narrow, 0, out[1], 0);
    return WriteNamedBundle(folder, "Delays", 0x2345678b, *root);
}

TEST(StreamPrimitivesHost, DelayLinesTakeTheirLengthOnLoading)
{
    TempFolder folder;
    const auto [input, output] = RenderBundle(folder, WriteDelayBundle(folder), 1200);
    ASSERT_EQ(output.channels.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        ASSERT_EQ(output.channels[c].size(), 1200u);
        for (size_t i = 0; i < 1200; ++i)
            ASSERT_EQ(output.channels[c][i], i < 2 ? 0.0f : input.channels[c][i - 2])
                << "channel " << c << " sample " << i;
    }
}

// L out = sin1(L in) (type 42); R out = a ramp at the frequency R in (type 32).
std::string WritePeriodicBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* sine = product.Make(root, 42, 20, 1);
    CInst* ramp = product.Make(root, 32, 20, 3);
    root->AddLink(product.in[0], 0, sine, 0);
    root->AddLink(sine, 0, product.out[0], 0);
    root->AddLink(product.in[1], 0, ramp, 0);
    root->AddLink(ramp, 0, product.out[1], 0);
    return WriteNamedBundle(folder, "Periodic", 0x2345678c, *root);
}

TEST(StreamPrimitivesHost, TableFunctionAndRampRenderExactSamples)
{
    TempFolder folder;
    const auto [input, output] = RenderBundle(folder, WritePeriodicBundle(folder), 1200);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), 1200u);
    const float* sine = GetSineTableFloat();
    float phase = 0.0f;
    for (size_t i = 0; i < 1200; ++i) {
        const int entry = int(std::nearbyint(input.channels[0][i] * 65536.0f)) & 65535;
        ASSERT_EQ(output.channels[0][i], sine[entry]) << i;
        ASSERT_EQ(output.channels[1][i], phase) << i;
        const float x = phase + input.channels[1][i] * 0.5f;
        phase = x >= 1.0f ? x - 1.0f : x;
    }
}

// L out = L in smoothed by a de-zipper whose time input is unlinked (40 ms); R out = R in.
std::string WriteDezipBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* dezip = product.Make(root, 534, 20, 1);
    EXPECT_EQ(dezip->GetTypeId(), CInstStreamDezip::kTypeId);
    root->AddLink(product.in[0], 0, dezip, 0);
    root->AddLink(dezip, 0, product.out[0], 0);
    root->AddLink(product.in[1], 0, product.out[1], 0);
    return WriteNamedBundle(folder, "Dezip", 0x2345678d, *root);
}

TEST(StreamPrimitivesHost, DezipGlidesOverFortyMilliseconds)
{
    TempFolder folder;
    const int frames = 4000;
    const auto [input, output] = RenderBundle(folder, WriteDezipBundle(folder), frames);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), size_t(frames));
    const float length = float(CInstStreamDezip::GlideLengthSamples(0.0f, float(RenderSettings().sampleRate)));
    EXPECT_GT(length, 1000.0f);
    // The engine's sample counter need not start at 0 with the host's first sample: the
    // first update, where the glide jumps to its input, shows its phase.
    size_t first = 0;
    while (first < 128 && output.channels[0][first] == 0.0f)
        ++first;
    ASSERT_LT(first, 128u);
    const int offset = int(128 - first) % 128;
    GlideModel model;
    for (size_t i = 0; i < size_t(frames); ++i) {
        ASSERT_EQ(output.channels[0][i], model.Sample(int(i) + offset, input.channels[0][i], length)) << i;
        ASSERT_EQ(output.channels[1][i], input.channels[1][i]) << i;
    }
}

// L out = the band-limited saw (type 27) at the frequency L in; R out = the first low-pass
// coefficient (type 41) with cutoff and Q both L in.
std::string WriteTableReadersBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* saw = product.Make(root, 27, 20, 1);
    CInst* coefs = product.Make(root, 41, 20, 3);
    root->AddLink(product.in[0], 0, saw, 0);
    root->AddLink(saw, 0, product.out[0], 0);
    root->AddLink(product.in[0], 0, coefs, 0);
    root->AddLink(product.in[0], 0, coefs, 1);
    root->AddLink(coefs, 0, product.out[1], 0);
    return WriteNamedBundle(folder, "TableReaders", 0x2345678e, *root);
}

float Reciprocal(float x)
{
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
}

// The saw's sample at phase r and frequency f: the row the estimated period chooses, the
// rounded entry and the next one, interpolated.
float SawSample(float r, float f)
{
    const float* row = GetSawTableFloat() + (int(std::min(Reciprocal(f), 1023.0f)) & 1023) * 2048;
    const float position = r * 2048.0f;
    const float rounded = std::nearbyint(position);
    const int i = int(rounded);
    const float s1 = row[i & 2047], s2 = row[(i + 1) & 2047];
    return (rounded - position) * (s1 - s2) + s1;
}

// c0 = K^2 / (K^2 + 1 + K / q), the reciprocal estimated, K = tan(cutoff x pi / 2).
float FirstCoefficient(float cutoff, float q)
{
    const auto* cosine = static_cast<const float*>(GetWaveTableAddress("cosine"));
    const int i = int(std::nearbyint(std::clamp(cutoff, 0.01f, 0.997f) * 16384.0f));
    const float k = GetSineTableFloat()[i] / cosine[i];
    const float kq = k / q;
    const float s = k * k;
    return s * Reciprocal(s + 1.0f + kq);
}

TEST(StreamPrimitivesHost, SawAndLowPassCoefficientsRenderExactSamples)
{
    TempFolder folder;
    const int frames = 1200;
    const auto [input, output] = RenderBundle(folder, WriteTableReadersBundle(folder), frames);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), size_t(frames));
    // The coefficients change on samples whose counter is a multiple of 4; the first
    // non-zero one shows where that falls in the host's samples.
    size_t first = 0;
    while (first < 4 && output.channels[1][first] == 0.0f)
        ++first;
    ASSERT_LT(first, 4u);
    float phase = 0.0f, coefficient = 0.0f;
    for (size_t i = 0; i < size_t(frames); ++i) {
        const float f = input.channels[0][i];
        ASSERT_EQ(output.channels[0][i], SawSample(phase, f)) << i;
        const float next = phase + f * 0.5f;
        phase = next - std::trunc(next);
        if (i >= first && (i - first) % 4 == 0)
            coefficient = FirstCoefficient(f, f);
        ASSERT_EQ(output.channels[1][i], coefficient) << i;
    }
}

#endif

} // namespace
