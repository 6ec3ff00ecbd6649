// The module loader's fuzz corpus starts from every retired record and every properties
// body, whole and cut short: the committed seeds are what this test builds, and each goes
// through the loader as the fuzz target takes it. A whole record loads where its stand-in
// module needs only the engine's own types; a record cut short fails with an exception and
// nothing else.
#include "engine/modules/ModuleResources.h"
#include "tests/engine/modules/ModuleLoaderInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using Bytes = std::vector<BYTE>;

constexpr int16_t kVersion = 157;

std::string SeedPath(int retiredId, bool cut)
{
    return std::string(CORVANE_MODULE_LOADER_SEEDS) + "/retired-" + std::to_string(retiredId) +
           (cut ? "-cut" : "") + ".bin";
}

// What the retired type stores after its common record, with empty arrays and counts.
Bytes SeedData(ModuleBench& bench, int retiredId)
{
    if (retiredId == 146) {
        CInst* panel = bench.Create(1191, bench.MakeModule());
        return ArchiveBytes([&](CArchive& ar) { panel->SaveBin(ar); });
    }
    if (retiredId == 479 || retiredId == 480 || retiredId == 503 || retiredId == 504)
        return ArchiveBytes([](CArchive& ar) { ar << INT(0) << INT(0); });
    auto* empty = bench.Create<CInstCustom>(1);
    return RetiredData(retiredId, *empty);
}

// The version, then a module body whose one component is the retired record.
Bytes Seed(int retiredId, bool cut)
{
    MessageBoxCapture boxes;
    ScopedEngineSettings settings;
    ModuleBench bench;
    DefineModuleLoaderTypes(bench);
    auto* module = bench.Create<CInstCustom>(1);
    auto* standIn = bench.Create<CInstCustom>(1, module, 12, 9);
    standIn->SetName("stand-in");
    const Bytes record = RetiredRecord(retiredId, "", 12, 9, SeedData(bench, retiredId));
    const Bytes saved = SaveToBytes(*module);
    Bytes body = Spliced(Bytes(saved.begin() + 2, saved.end()), SaveToBytes(*standIn), record);
    if (cut) {
        // Inside the retired record: past its type id, before its end.
        const auto at = std::search(body.begin(), body.end(), record.begin(), record.end());
        body.resize(size_t(at - body.begin()) + 2 + (record.size() - 2) / 2);
    }
    Bytes seed{BYTE(kVersion & 0xFF), BYTE(kVersion >> 8)};
    seed.insert(seed.end(), body.begin(), body.end());
    return seed;
}

// A built-in body as the fuzz target takes it: its file version, then the module after its
// type id; cut short in the middle of the module.
Bytes BodySeed(uint16_t resourceId, bool cut)
{
    const auto resource = FindModuleResource(resourceId);
    constexpr size_t kVersionAt = 4, kBodyAt = 8; // after the byte count; after the type id
    if (resource.size() <= kBodyAt)
        return {};
    Bytes seed(resource.begin() + kVersionAt, resource.begin() + kVersionAt + 2);
    seed.insert(seed.end(), resource.begin() + kBodyAt, resource.end());
    if (cut)
        seed.resize(2 + (seed.size() - 2) / 2);
    return seed;
}

std::string BodySeedPath(uint16_t resourceId, bool cut)
{
    return std::string(CORVANE_MODULE_LOADER_SEEDS) + "/properties-" + std::to_string(resourceId) +
           (cut ? "-cut" : "") + ".bin";
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The seed is the committed one; CORVANE_WRITE_SEEDS=1 writes it instead.
void ExpectCommittedSeed(const std::string& path, const Bytes& seed)
{
    if (std::getenv("CORVANE_WRITE_SEEDS") != nullptr)
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
    EXPECT_EQ(ReadFile(path), seed) << "run with CORVANE_WRITE_SEEDS=1 and commit the seeds";
}

// Whether the retired id's stand-in module builds from the engine's own types.
bool BuildsInTheBench(int retiredId)
{
    MessageBoxCapture boxes;
    ScopedEngineSettings settings;
    ModuleBench bench;
    DefineModuleLoaderTypes(bench);
    try {
        return bench.Create(retiredId) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

TEST(ModuleLoaderCorpus, EveryRetiredRecordWholeAndCutShortIsASeedAndLoadsOrFailsCleanly)
{
    for (int id : kRetiredTypeIds) {
        SCOPED_TRACE(id);
        for (bool cut : {false, true}) {
            const Bytes seed = Seed(id, cut);
            ASSERT_GT(seed.size(), 2u);
            ExpectCommittedSeed(SeedPath(id, cut), seed);
            const bool loaded = LoadModuleLoaderInput(seed.data(), seed.size());
            EXPECT_EQ(loaded, !cut && BuildsInTheBench(id)) << (cut ? "cut short" : "whole");
        }
    }
}

TEST(ModuleLoaderCorpus, EveryPropertiesBodyWholeAndCutShortIsASeedAndLoadsOrFailsCleanly)
{
    for (uint16_t id = 4000; id <= 4004; ++id) {
        SCOPED_TRACE(id);
        for (bool cut : {false, true}) {
            const Bytes seed = BodySeed(id, cut);
            ASSERT_GT(seed.size(), 2u);
            ExpectCommittedSeed(BodySeedPath(id, cut), seed);
            const bool loaded = LoadModuleLoaderInput(seed.data(), seed.size());
            // The bench knows the engine's own types only, so a whole body may stop at a
            // component of a layer above; one cut short never loads.
            if (cut) {
                EXPECT_FALSE(loaded);
            }
        }
    }
}

// Inputs the fuzzer found, kept so the sanitizer builds run them every time.
TEST(ModuleLoaderCorpus, AModulePanelAsWideAsAnIntHoldsLoadsWithoutOverflow)
{
    const Bytes input = {0x9d, 0x0, 0x0, 0x41, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,
                         0x0,  0x0, 0x0, 0x0,  0x1, 0x1a, 0x0, 0xc, 0x0, 0x9, 0x0, 0x0, 0x0, 0x0, 0x41,
                         0x0,  0x0, 0x0, 0x0,  0x0, 0x0, 0x0, 0xff, 0xff, 0xff, 0x7f, 0xff, 0x0, 0x0, 0x0,
                         0x0,  0x0, 0x0, 0x0,  0x3b, 0x0, 0x1, 0x1a, 0x0, 0xc, 0x0, 0x0};
    LoadModuleLoaderInput(input.data(), input.size()); // loads or fails; UBSan watches the sizes
}

} // namespace
