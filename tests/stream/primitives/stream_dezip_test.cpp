// The stream de-zipper: a module built from the built-in resource 4005 around a glide,
// whose length it sets through the edit box inside. Rendered through the engine: the
// length follows input 1 and the sample rate; stored, it keeps only its own record.
#include "components/gui/controls/CInstAllEdit.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/modules/ModuleResources.h"
#include "stream/primitives/CInstStreamDezip.h"
#include "stream/primitives/CInstStreamGlide.h"
#include "tests/stream/primitives/GlideModel.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kFloatValue = 9203; // one Float output

class DezipBench : public PrimitiveBench {
public:
    DezipBench()
    {
        Catalogue().Define(533, {ctStream, ctStream}, {ctStream});
        Catalogue().Register<CInstStreamGlide>(533);
        Catalogue().Define(CInstStreamDezip::kLengthEditTypeId, {ctInt}, {ctInt});
        Catalogue().Register<CInstAllEdit>(CInstStreamDezip::kLengthEditTypeId);
        for (int id : {534, 535}) {
            Catalogue().Define(id, {ctStream, ctFloat}, {ctStream});
            Catalogue().Register<CInstStreamDezip>(id);
        }
        Catalogue().Define(kFloatValue, {}, {ctFloat});
        Catalogue().Register<CValueInst>(kFloatValue);
    }

    // A dezip between a lane source and the output.
    CInstStreamDezip* Dezip(int typeId = 535)
    {
        source = Source(false);
        auto* dezip = Create<CInstStreamDezip>(typeId);
        Connect(source, 0, dezip, 0);
        Connect(dezip, 0, output, 0);
        glide = dynamic_cast<CInstStreamBase*>(dezip->FindInstanceByType(533));
        EXPECT_NE(glide, nullptr);
        return dezip;
    }

    static CInstAllEdit* LengthEdit(CInstStreamDezip* dezip)
    {
        return dynamic_cast<CInstAllEdit*>(dezip->FindInstanceByType(CInstStreamDezip::kLengthEditTypeId));
    }

    // Lane 0 of the output after each of count samples with the source at target.
    std::vector<float> Glide(float target, int count)
    {
        SetFloats(source, {target, target, target, target});
        std::vector<float> lanes;
        for (int i = 0; i < count; ++i) {
            Step();
            lanes.push_back(Floats(glide, 0));
        }
        return lanes;
    }
    float Floats(CInstStreamBase* component, int lane)
    {
        float value;
        std::memcpy(&value, Slot(component, 0) + 4 * lane, sizeof value);
        return value;
    }

    CLaneSource* source = nullptr;
    CInstStreamBase* glide = nullptr; // inside the dezip: its output is the dezip's
};

TEST(StreamDezipTest, GlideLengthIsTheTimeInSamplesDownToAMultipleOf128)
{
    const struct {
        float ms, rate;
        int samples;
    } cases[] = {
        {0, 44100, 1664},   // unlinked: 40 ms, 13 x 128
        {40, 44100, 1664},  {1, 44100, 0}, {40, 48000, 1920}, {2.9f, 44100, 0},
        {3, 44100, 128},    {1000, 96000, 96000},
        // Times that would not fit the glide's count: none, or the longest glide.
        {-5, 44100, 0},     {std::numeric_limits<float>::quiet_NaN(), 44100, 0},
        {1e30f, 44100, 1 << 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms at " << c.rate);
        EXPECT_EQ(CInstStreamDezip::GlideLengthSamples(c.ms, c.rate), c.samples);
    }
}

TEST(StreamDezipTest, TheResourceBuildsAGlideFedByItsEditBox)
{
    ScopedEngineSettings settings;
    DezipBench bench;
    CInstStreamDezip* dezip = bench.Dezip(534);
    EXPECT_EQ(dezip->GetTypeId(), 535);
    EXPECT_EQ(dezip->GetInputCount(), 2);
    EXPECT_EQ(dezip->GetOutputCount(), 1);
    EXPECT_EQ(dezip->GetContents().GetComponents().size(), 5u);
    EXPECT_EQ(dezip->GetContents().GetLinks().size(), 3u);
    CInstAllEdit* edit = DezipBench::LengthEdit(dezip);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetEditText(), CString("1664"));
}

TEST(StreamDezipTest, UnlinkedTimeGlidesOver1664SamplesAt44100)
{
    ScopedEngineSettings settings;
    DezipBench bench;
    bench.Dezip();
    bench.Recompile();
    GlideModel model;
    int counter = 0;
    for (float target : {0.0f, 1.0f}) {
        const std::vector<float> lanes = bench.Glide(target, 1664 + 256);
        for (size_t i = 0; i < lanes.size(); ++i, ++counter)
            ASSERT_EQ(lanes[i], model.Sample(counter, target, 1664.0f)) << counter;
    }
    // The change arrived on an update sample: 1/1664 a sample from there, the target
    // reached exactly at the update after the count ran out.
    EXPECT_EQ(bench.Floats(bench.glide, 0), 1.0f);
}

TEST(StreamDezipTest, OneMillisecondJumpsAndATriggerAtInput1SetsTheLength)
{
    ScopedEngineSettings settings;
    DezipBench bench;
    CInstStreamDezip* dezip = bench.Dezip();
    auto* time = bench.Create<CValueInst>(kFloatValue);
    time->floatValue = 1.0f;
    Connect(time, 0, dezip, 1);
    Trigger(time);
    EXPECT_EQ(DezipBench::LengthEdit(dezip)->GetEditText(), CString("0"));
    bench.Recompile();
    bench.Glide(0.0f, 256);
    const std::vector<float> jump = bench.Glide(1.0f, 128);
    EXPECT_EQ(jump[0], 1.0f); // the update sample sets the target at once

    time->floatValue = 10.0f; // 441 samples: 3 x 128
    Trigger(time);
    EXPECT_EQ(DezipBench::LengthEdit(dezip)->GetEditText(), CString("384"));
    const std::vector<float> fall = bench.Glide(0.0f, 1);
    EXPECT_NEAR(fall[0], 1.0f - 1.0f / 384.0f, 1e-6);
}

TEST(StreamDezipTest, ASampleRateChangeSetsTheLengthAgain)
{
    ScopedEngineSettings settings;
    DezipBench bench;
    CInstStreamDezip* dezip = bench.Dezip();
    bench.Synth().SetSampleRate(48000.0f, false);
    EXPECT_EQ(DezipBench::LengthEdit(dezip)->GetEditText(), CString("1920"));
}

// A schematic holding a dezip stores the dezip's own record only: the contents come from
// the resource on every load, so a stored schematic never holds a copy that could drift.
TEST(StreamDezipTest, ASchematicHoldingOneSavesAndLoadsByteIdentical)
{
    ScopedEngineSettings settings;
    DezipBench bench;
    CInstCustom* module = bench.MakeModule();
    auto* dezip = bench.Create<CInstStreamDezip>(535, module, 6, 4);
    dezip->SetName("Smooth");
    auto* source = bench.Create<CLaneSource>(PrimitiveBench::kFloatSource, module);
    Connect(source, 0, dezip, 0);
    const std::vector<BYTE> saved = SaveToBytes(*module);

    CInstCustom* copy = bench.MakeModule();
    LoadFromBytes(*copy, std::vector<BYTE>(saved.begin() + 2, saved.end()), 157);
    ASSERT_EQ(copy->GetContents().GetComponents().size(), 2u);
    auto* loaded = dynamic_cast<CInstStreamDezip*>(copy->FindInstanceByType(535));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), CString("Smooth"));
    EXPECT_EQ(loaded->GetX(), 6);
    EXPECT_EQ(loaded->GetY(), 4);
    EXPECT_EQ(loaded->GetContents().GetComponents().size(), 5u);
    EXPECT_EQ(loaded->GetInput(0)->GetLinkCount(), 1);
    EXPECT_EQ(SaveToBytes(*copy), saved);
}

TEST(StreamDezipTest, ACloneIsBuiltFromTheResourceAgain)
{
    ScopedEngineSettings settings;
    DezipBench bench;
    CInstStreamDezip* dezip = bench.Dezip();
    auto* clone = dynamic_cast<CInstStreamDezip*>(dezip->Clone(bench.Top()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetContents().GetComponents().size(), 5u);
    EXPECT_EQ(DezipBench::LengthEdit(clone)->GetEditText(), CString("1664"));
}

} // namespace
