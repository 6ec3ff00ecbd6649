// What every stream primitive shares: one assembly per code key in the process, own slots
// for every component, no image without an engine, and retired type ids that load as the
// variant of their stored id and save under it.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "stream/primitives/CInstStreamCompare.h"
#include "stream/primitives/CInstStreamMath.h"
#include "stream/io/CInstStreamMidiReader.h"
#include "stream/io/CInstStreamTransportReader.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> SavedBody(CInst* component)
{
    CMemFile file(256);
    {
        CArchive ar(&file, CArchive::store);
        component->Save(ar);
    }
    const size_t size = size_t(file.GetLength());
    BYTE* bytes = file.Detach();
    std::vector<BYTE> body(bytes, bytes + size);
    free(bytes);
    return body;
}

TEST(StreamPrimitiveTest, OneKeyAssemblesOnceAndEveryComponentKeepsItsSlots)
{
    ScopedEngineSettings settings;
    PrimitiveBench first;
    auto* a = first.Primitive<CInstStreamMath>(15, {ctStream, ctStream}, {ctStream});
    const CCodeImage* cached = FindCachedCodeImage("CInstStreamMath:add");
    ASSERT_NE(cached, nullptr);
    auto* b = first.Create<CInstStreamMath>(15);
    PrimitiveBench second;
    auto* c = second.Primitive<CInstStreamMath>(15, {ctStream, ctStream}, {ctStream});
    EXPECT_EQ(FindCachedCodeImage("CInstStreamMath:add"), cached);
    EXPECT_NE(a->GetCodeImage(), b->GetCodeImage());
    EXPECT_NE(a->GetCodeImage(), c->GetCodeImage());

    // Two adders of one engine with their own inputs give their own sums.
    CLaneSource* sources[4];
    for (CLaneSource*& source : sources)
        source = first.Source(false);
    Connect(sources[0], 0, a, 0);
    Connect(sources[1], 0, a, 1);
    Connect(sources[2], 0, b, 0);
    Connect(sources[3], 0, b, 1);
    Connect(a, 0, first.output, 0);
    Connect(b, 0, first.output, 1);
    first.Recompile();
    first.SetFloats(sources[0], {1, 2, 3, 4});
    first.SetFloats(sources[1], {10, 20, 30, 40});
    first.SetFloats(sources[2], {-1, -2, -3, -4});
    first.SetFloats(sources[3], {0.5f, 0.5f, 0.5f, 0.5f});
    first.Step();
    EXPECT_EQ(first.Bits32(a), FloatBits({11, 22, 33, 44}));
    EXPECT_EQ(first.Bits32(b), FloatBits({-0.5, -1.5, -2.5, -3.5}));
}

TEST(StreamPrimitiveTest, WithoutAnEngineThereIsNoImage)
{
    ScopedEngineSettings settings;
    CInstStreamMath detached(298, nullptr, nullptr, 0, 0);
    EXPECT_EQ(detached.GetCodeImage(), nullptr);
    EXPECT_STREQ(detached.Variant().variant, "add");
    CInstStreamMathDouble detachedDouble(1132, nullptr, nullptr, 0, 0);
    EXPECT_EQ(detachedDouble.GetCodeImage(), nullptr);
    EXPECT_STREQ(detachedDouble.Variant().variant, "rcp");
}

// The texts that reach external memory keep a form for the 32-bit build beside the x86-64
// one; each assembles for its own target.
TEST(StreamPrimitiveTest, BothFormsOfTheExternalAddressTextsAssemble)
{
    ScopedEngineSettings settings;
    CInstStreamTempo tempo(470, nullptr, nullptr, 0, 0);
    CInstStreamTimeSignatureDouble signature(1155, nullptr, nullptr, 0, 0);
    CInstStreamPPQPosDouble position(1153, nullptr, nullptr, 0, 0);
    CInstStreamIsPlaying playing(1142, nullptr, nullptr, 0, 0);
    CInstStreamMidiCC cc(1186, nullptr, nullptr, 0, 0);
    const CInstStreamPrimitive* primitives[] = {&tempo, &signature, &position, &playing, &cc};
    EngineLockScope lock;
    for (const CInstStreamPrimitive* primitive : primitives) {
        const PrimitiveVariant& row = primitive->Variant();
        ASSERT_NE(row.text32, nullptr) << row.typeId;
        EXPECT_FALSE(AssembleCode(row.text, 2)->IsFailed()) << row.typeId;
        EXPECT_FALSE(AssembleCode(row.text32, 1)->IsFailed()) << row.typeId;
    }
}

struct RetiredCase {
    int retired;
    int stored;
    const char* variant;
};

// A body saved under the stored id, with the retired id written in its place, is read as
// the module reader does (type id, create, body) and saves back to the stored id's bytes.
template <class T>
void CheckRetiredId(PrimitiveBench& bench, int retired, int stored, const char* variant)
{
    SCOPED_TRACE(retired);
    bench.Catalogue().Define(stored, {ctStream, ctStream}, {ctStream});
    bench.Catalogue().Define(retired, {ctStream, ctStream}, {ctStream});
    bench.Catalogue().Register<T>(stored);
    bench.Catalogue().Register<T>(retired);
    std::vector<BYTE> body = SavedBody(bench.Create<T>(stored));
    ASSERT_GE(body.size(), 2u);
    std::vector<BYTE> retiredBody = body;
    const SHORT retiredId = SHORT(retired);
    std::memcpy(retiredBody.data(), &retiredId, sizeof retiredId);

    CMemFile file(retiredBody.data(), UINT(retiredBody.size()));
    CArchive ar(&file, CArchive::load);
    SHORT typeId = 0;
    ar >> typeId;
    ASSERT_EQ(typeId, retired);
    auto* loaded = bench.Create<T>(typeId);
    loaded->Load(ar, 157);
    EXPECT_EQ(loaded->GetTypeId(), stored);
    EXPECT_STREQ(loaded->Variant().variant, variant);
    EXPECT_EQ(SavedBody(loaded), body);
}

TEST(StreamPrimitiveTest, RetiredIdsLoadAsTheirStoredVariantAndSaveUnderIt)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    const RetiredCase maths[] = {
        {298, 15, "add"}, {78, 20, "mul"}, {296, 294, "div"},
        {297, 295, "sub"}, {307, 86, "min"}, {308, 85, "max"},
    };
    for (const auto& c : maths)
        CheckRetiredId<CInstStreamMath>(bench, c.retired, c.stored, c.variant);
    const RetiredCase compares[] = {
        {322, 318, "lt"}, {323, 319, "lte"}, {324, 320, "gt"}, {325, 321, "gte"},
    };
    for (const auto& c : compares)
        CheckRetiredId<CInstStreamCompare>(bench, c.retired, c.stored, c.variant);
}

} // namespace
