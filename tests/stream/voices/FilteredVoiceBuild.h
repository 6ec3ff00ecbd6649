#pragma once
// The 16-voice subtractive patch of the voice benchmarks, built from stream primitives:
// in the poly section a band-limited saw at each voice's frequency, low-pass coefficients
// (cutoff and Q from the voice's velocity) and the biquad, times the envelope, summed to
// mono. The benchmarks time it (bench/FilteredVoicePatch.h); tests render it.
#include "stream/primitives/CInstStreamBiquad.h"
#include "stream/primitives/CInstStreamMath.h"
#include "stream/primitives/CInstStreamOsc.h"
#include "tests/stream/voices/PolyBench.h"

#include <algorithm>

namespace filtered_voice {

constexpr int kSamples = 4096;
constexpr int kVoices = 16;
constexpr int kVelocity = 100;
constexpr int kSaw = 27, kBiquad = 40, kCoefs = 41, kMul = 20;

inline int Note(int voice)
{
    return 36 + voice * 3;
}

inline void DefinePatchTypes(TestCatalogue& c)
{
    c.Define(kSaw, {ctStream, ctStream, ctStreamBoolean}, {ctStream});
    c.Define(kCoefs, {ctStream, ctStream}, {ctStream, ctStream, ctStream, ctStream, ctStream});
    c.Define(kBiquad, {ctStream, ctStream, ctStream, ctStream, ctStream, ctStream}, {ctStream});
    c.Define(kMul, {ctStream, ctStream}, {ctStream});
    c.Register<CInstStreamOscSaw>(kSaw);
    c.Register<CInstStreamBiquadCoefs>(kCoefs);
    c.Register<CInstStreamBiquad>(kBiquad);
    c.Register<CInstStreamMath>(kMul);
}

// The patch's output and its summing end point, compiled, no voice started yet. Where
// `cutoffFollowsSaw`, the filter's cutoff is the saw rather than the velocity,
// so that its coefficients change from one update to the next.
struct Patch {
    CInstVoicesToPoly* voices = nullptr;
    CInstStreamPolyToMono* sum = nullptr;
    CInstFPOut* output = nullptr;
};

inline Patch ConnectPatch(PolyBench& bench, bool cutoffFollowsSaw = false)
{
    DefinePatchTypes(bench.Catalogue());
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamEnvelope* envelope = bench.Envelope();
    auto* saw = bench.Create<CInstStreamOscSaw>(kSaw);
    auto* coefs = bench.Create<CInstStreamBiquadCoefs>(kCoefs);
    auto* biquad = bench.Create<CInstStreamBiquad>(kBiquad);
    auto* level = bench.Create<CInstStreamMath>(kMul);
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(voices, 0, saw, 0);
    if (cutoffFollowsSaw)
        Connect(saw, 0, coefs, 0);
    else
        Connect(voices, 2, coefs, 0);
    Connect(voices, 2, coefs, 1);
    Connect(saw, 0, biquad, 0);
    for (int k = 0; k < 5; ++k)
        Connect(coefs, k, biquad, k + 1);
    Connect(biquad, 0, level, 0);
    Connect(envelope, 0, level, 1);
    Connect(level, 0, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    return {voices, sum, output};
}

// Starts voice `v` (0 up) of the patch.
inline void StartVoice(const Patch& patch, int v, int velocity = kVelocity)
{
    patch.voices->L2R_VoiceNew(patch.voices->NextTriggerId(), v + 1, Note(v), velocity, 0, nullptr, 0);
}

// Builds the patch in `bench` and starts its voices; the buffered output that renders it,
// or null (with `error` set) when it does not compile or stays silent.
inline CInstFPOut* BuildPatch(PolyBench& bench, const char*& error)
{
    const Patch patch = ConnectPatch(bench);
    CInstFPOut* output = patch.output;
    if (!output->IsCompiled() || !patch.sum->IsSectionCompiled()) {
        error = "the patch did not compile";
        return nullptr;
    }
    for (int v = 0; v < kVoices; ++v)
        StartVoice(patch, v);
    output->ProcessSamples(0, kSamples, 2);
    const float* left = output->GetLeftBuffer();
    if (std::all_of(left, left + kSamples, [](float x) { return x == 0.0f; })) {
        error = "the patch is silent";
        return nullptr;
    }
    return output;
}

} // namespace filtered_voice
