// Loading a whole schematic into an engine: a saved schematic reads back into a fresh
// engine byte for byte and reaches the compile and after-load steps; one that does not
// read leaves the engine as it was and says why.
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/synth/SchematicLoad.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int kSource = 940; // out: Float
constexpr int kSink = 941;   // in: Float
// Passed to each load as the archive's version; a successful load makes it the engine's schematic
// version, in place of the 143 the tests set beforehand.
constexpr int16_t kCurrentVersion = 157;

using Bytes = std::vector<BYTE>;

// Has to run on each bench before a schematic is created or loaded there: a load looks up type ids
// in the catalogue and fails on one it does not find.
void Define(ModuleBench& b)
{
    b.Catalogue().Define(kSource, {}, {ctFloat});
    b.Catalogue().Define(kSink, {ctFloat}, {});
}

// Records the engine's own seams for as long as it lives. The observer holds this object's
// address, so the destructor has to remove it, and just one log should exist at a time because a
// second would replace the first one's observer.
struct SeamLog {
    SeamLog()
    {
        SetEngineSeamObserver([this](const char* seam, const void*) {
            const std::string name(seam);
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test.
            if (name.rfind("CSynth::", 0) == 0)
                seams.push_back(name);
        });
    }
    ~SeamLog() { SetEngineSeamObserver(nullptr); }
    std::vector<std::string> seams;
};

// Runs one load with settings that differ from a new bench's, an own folder and a trigger limit
// mode of 1. The tests can then see whether a load took them over or, after a failure, left them
// out. The result is true when LoadSchematic returns a module.
bool Load(ModuleBench& bench, const Bytes& bytes, CString* error)
{
    bool ok = false;
    SchematicLoadSettings settings;
    settings.baseFolder = "/schematics";
    settings.triggerLimitMode = 1;
    ReadArchive(bytes, [&](CArchive& ar) {
        ok = LoadSchematic(bench.Synth(), ar, kCurrentVersion, settings, error);
    });
    return ok;
}

// A source in the top module, and a module that holds a source linked to a sink.
Bytes SavedSchematic(ModuleBench& bench)
{
    bench.Create(kSource, bench.Top(), 2, 2);
    CInstCustom* inner = bench.MakeModule();
    inner->SetName("Inner");
    CInst* source = bench.Create(kSource, inner, 1, 1);
    CInst* sink = bench.Create(kSink, inner, 4, 4);
    Connect(source, 0, sink, 0);
    return SaveToBytes(*bench.Top());
}

TEST(SchematicLoad, ASavedSchematicReadsBackIntoAFreshEngine)
{
    ScopedEngineSettings settings;
    ScopedRunMode mode(kRunModeEditor);
    ModuleBench original;
    Define(original);
    const Bytes saved = SavedSchematic(original);

    ModuleBench fresh;
    Define(fresh);
    CSynth& synth = fresh.Synth();
    // A load may suspend repaints while it works, but it has to leave the count as it found it,
    // whether it succeeds or fails.
    const int suspendCount = synth.GetRepaintSuspendCount();
    synth.SetVersion(143); // what an older schematic left
    SeamLog log;
    CString error;
    ASSERT_TRUE(Load(fresh, saved, &error)) << error.GetString();
    EXPECT_EQ(synth.GetSchematicVersion(), kCurrentVersion);
    // Saving the loaded schematic again and comparing the bytes covers modules, positions, names
    // and links in one check.
    EXPECT_EQ(SaveToBytes(*synth.GetTopModule()), saved);
    EXPECT_EQ(synth.GetViewedModule(), synth.GetTopModule());
    // One entry means the load compiles once, at its end, and not for each component it adds.
    EXPECT_EQ(log.seams, (std::vector<std::string>{"CSynth::Recompile"}));
    EXPECT_FALSE(synth.IsLoading());
    EXPECT_FALSE(synth.GetRegistry()->m_loading);
    EXPECT_FALSE(synth.IsCompileSuspended());
    EXPECT_TRUE(synth.IsLoaded());
    EXPECT_EQ(synth.GetRepaintSuspendCount(), suspendCount);
    EXPECT_TRUE(synth.GetNewInstances().empty());
    EXPECT_STREQ(synth.GetSchematicPath().GetString(), "/schematics");
    EXPECT_EQ(synth.GetRegistry()->GetTriggerLimitMode(), 1);
}

TEST(SchematicLoad, ASchematicThatDoesNotReadLeavesTheEngineAsItWas)
{
    ScopedEngineSettings settings;
    ScopedRunMode mode(kRunModeEditor);
    ModuleBench source;
    Define(source);
    const Bytes saved = SavedSchematic(source);
    Bytes unknownType = saved;
    // The first component record's type id, after the root's type id, zoom, offsets,
    // empty name, position and count.
    const size_t firstType = 2 + 12 + 1 + 4 + 1;
    // Offset 20 must hold the id 940, low byte first. If the layout of the root's record changes,
    // the test stops here instead of altering some other field.
    ASSERT_EQ(unknownType[firstType] | (unknownType[firstType + 1] << 8), kSource);
    // Little-endian again: 0x13 * 256 + 0x88 = 4864 + 136 = 5000, an id that Define does not
    // register.
    unknownType[firstType] = 0x88; // 5000
    unknownType[firstType + 1] = 0x13;
    struct Case {
        const char* what;
        Bytes bytes;
        std::string reason; // empty: any clear reason
    };
    const Case cases[] = {
        {"unknown type", unknownType, "Schematic Load: Type (5000) not found"},
        {"cut short", Bytes(saved.begin(), saved.end() - 3), ""},
        {"not a module", Bytes{5, 0, 0, 0}, ""},
        {"empty", Bytes{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleBench bench;
        Define(bench);
        CSynth& synth = bench.Synth();
        // One component in the top module beforehand, so that a failed load which cleared or
        // replaced the contents would be noticed.
        CInst* kept = bench.Create(kSink);
        CInstCustom* top = synth.GetTopModule();
        const Bytes before = SaveToBytes(*top);
        // Differs from the 1 in the load's settings, so a setting applied before the schematic has
        // been read would show.
        synth.GetRegistry()->SetTriggerLimitMode(0);
        const int suspendCount = synth.GetRepaintSuspendCount();
        const bool loaded = synth.IsLoaded();
        synth.SetVersion(143);
        SeamLog log;
        CString error;
        EXPECT_FALSE(Load(bench, c.bytes, &error));
        // For damaged bytes the test asks just for some message; for the unknown type the wording
        // is fixed.
        if (c.reason.empty())
            EXPECT_GT(error.GetLength(), 0);
        else
            EXPECT_STREQ(error.GetString(), c.reason.c_str());
        EXPECT_EQ(synth.GetTopModule(), top);
        // Compares pointers: the old component itself must survive, not an equal one rebuilt from
        // saved data.
        EXPECT_EQ(top->GetContents().GetComponents(), std::vector<CInst*>{kept});
        EXPECT_EQ(SaveToBytes(*top), before);
        EXPECT_TRUE(log.seams.empty());
        EXPECT_FALSE(synth.IsLoading());
        EXPECT_FALSE(synth.GetRegistry()->m_loading);
        EXPECT_FALSE(synth.IsCompileSuspended());
        EXPECT_EQ(synth.IsLoaded(), loaded);
        EXPECT_EQ(synth.GetRepaintSuspendCount(), suspendCount);
        EXPECT_TRUE(synth.GetNewInstances().empty());
        EXPECT_EQ(synth.GetSchematicPath().GetLength(), 0);
        EXPECT_EQ(synth.GetRegistry()->GetTriggerLimitMode(), 0);
        EXPECT_EQ(synth.GetSchematicVersion(), 143);
    }
}

// A product's root module goes into the top module; the caller's steps run in load order
// (after the root, before the attach, before the compile), and a step that refuses the
// schematic leaves the top module as it was.
TEST(SchematicLoad, AProductsRootJoinsTheTopModuleWithTheCallersSteps)
{
    ScopedEngineSettings settings;
    ScopedRunMode mode(kRunModeVst3);
    ModuleBench source;
    Define(source);
    const Bytes saved = SavedSchematic(source);

    // Writes down the order in which the loader calls the steps, and can refuse the schematic by
    // throwing from the first one. The entry is added before the throw, so a refused load still
    // shows that the step ran.
    struct Steps final : ISchematicLoadSteps {
        void AfterRoot(CInstCustom& root, CArchive&) override
        {
            order.push_back("after root");
            seen = &root;
            if (refuse)
                throw std::runtime_error("refused after the root");
        }
        void BeforeAttach(CInstCustom&) override { order.push_back("before attach"); }
        void BeforeCompile(CInstCustom&) override { order.push_back("before compile"); }
        std::vector<std::string> order;
        CInstCustom* seen = nullptr;
        bool refuse = false;
    };
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        ModuleBench bench;
        Define(bench);
        CSynth& synth = bench.Synth();
        CInstCustom* top = synth.GetTopModule();
        const size_t components = top->GetContents().GetComponents().size();
        Steps steps;
        steps.refuse = refuse;
        SchematicLoadSettings load;
        // The loaded root becomes a child of the existing top module, which stays the same object.
        load.rootInTopModule = true;
        load.steps = &steps;
        CString error;
        CInstCustom* root = nullptr;
        ReadArchive(saved, [&](CArchive& ar) { root = LoadSchematic(synth, ar, kCurrentVersion, load, &error); });
        EXPECT_EQ(synth.GetTopModule(), top);
        if (refuse) {
            // The exception does not leave LoadSchematic: it comes back as a null root with its
            // text in the error.
            EXPECT_EQ(root, nullptr);
            EXPECT_STREQ(error.GetString(), "refused after the root");
            EXPECT_EQ(steps.order, std::vector<std::string>{"after root"});
            // A count is enough here, as an attached root would add one component to the top
            // module.
            EXPECT_EQ(top->GetContents().GetComponents().size(), components);
            EXPECT_FALSE(synth.IsLoading());
            EXPECT_TRUE(synth.GetNewInstances().empty());
            continue;
        }
        ASSERT_NE(root, nullptr) << error.GetString();
        EXPECT_EQ(root, steps.seen);
        EXPECT_EQ(root->GetParent(), top);
        // The root is appended, so components already in the top module keep their places before
        // it.
        EXPECT_EQ(top->GetContents().GetComponents().back(), root);
        EXPECT_EQ(steps.order, (std::vector<std::string>{"after root", "before attach", "before compile"}));
        // Being nested must not change the root's own record, so it saves to the same bytes as the
        // top module it came from.
        EXPECT_EQ(SaveToBytes(*root), saved);
    }
}

} // namespace
