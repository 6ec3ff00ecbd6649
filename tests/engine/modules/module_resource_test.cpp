// Built-in module resources: the embedded table, the loader and the retired component
// types rebuilt from them. Resource bodies are authored here with the module's own save.
#include "catalogue/ComponentFactory.h"
#include "catalogue/InstClassTables.h"
#include "engine/modules/CInstDeprecated.h"
#include "engine/modules/EngineClasses.h"
#include "engine/modules/ModuleContents.h"
#include "engine/modules/ModuleResources.h"
#include "platform/mfc/CArchive.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// SetUp defines these ids in the bench's catalogue, so no component of these types may be created
// before it has run. AuthorResource uses one of each, and that is where the three components and
// one link expected of a loaded resource come from.
constexpr int kSource = 920; // out: Float
constexpr int kSink = 921;   // in: Float
constexpr int kVoiced = 922; // in: Poly; a component created during a load joins the new list
// Written behind the byte count in the authored resource and also passed to Load for stored data,
// so both are read under the same version.
constexpr int16_t kVersion = 157;

using Bytes = std::vector<BYTE>;

// Supplies both kinds of input the loader tests need: AuthorResource makes the bytes of a built-in
// module, NewModule an empty target for them, and StoredRetired the record an old component would
// have left in a document.
class ModuleResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kSource, {}, {ctFloat});
        bench.Catalogue().Define(kSink, {ctFloat}, {});
        bench.Catalogue().Define(kVoiced, {ctPoly}, {});
    }

    // A resource as the build step embeds it: byte count, version, then the module as
    // its own save writes it (type id and body).
    Bytes AuthorResource()
    {
        auto* module = bench.Create<CInstCustom>(1);
        // Name and number are set so that a load can be told from an untouched module: the tests
        // expect "Inner" to arrive and the number 7 not to.
        module->SetName("Inner");
        module->SetModuleNumber(7);
        Connect(bench.Create(kSource, module), 0, bench.Create(kSink, module), 0);
        bench.Create(kVoiced, module);
        const Bytes saved = SaveToBytes(*module);
        // The byte count covers only the saved module, not the header. The header is 6 bytes, a
        // 4-byte UINT and a 2-byte SHORT, and the body follows directly.
        return ArchiveBytes([&](CArchive& ar) {
            ar << UINT(saved.size()) << SHORT(kVersion);
            ar.Write(saved.data(), UINT(saved.size()));
        });
    }

    CInstCustom* NewModule()
    {
        // The module is built directly and placed in the top module by hand, so it starts with no
        // components, name or links that could blur what a load brought in.
        auto* module = new CInstCustom(1, &bench.Synth(), bench.Top(), 0, 0);
        bench.Top()->GetContents().AddComponent(module);
        return module;
    }

    // The common record of a component named `name`, then what `extra` writes, then a
    // sentinel that must be the next thing read.
    static Bytes StoredRetired(CInst& shape, const std::function<void(CArchive&)>& extra)
    {
        // The shape is saved with the name it has at this moment, so callers set the name first.
        // The first two bytes, the type id, are cut off below because Load is called on a
        // component that already exists and starts at the body.
        const Bytes common = SaveToBytes(shape);
        return ArchiveBytes([&](CArchive& ar) {
            ar.Write(common.data() + 2, UINT(common.size() - 2));
            extra(ar);
            // If Load reads a byte too few or too many, the INT read after it no longer equals
            // this value.
            ar << INT(0x5A5A5A5A);
        });
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(ModuleResourceTest, TableHoldsEveryBuiltInIdAndEmptyOnesFailNamingTheirId)
{
    // The table is one array with two runs of ids: indexes 0 to 5 hold 4000 to 4005, and indexes 6
    // to 74 hold 4500 to 4568. Adding a resource changes the size checked here and must keep each
    // run without gaps.
    const auto table = GetModuleResourceTable();
    ASSERT_EQ(table.size(), 75u);
    // The properties bodies, then the stream de-zipper's contents.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(table[i].id, 4000 + i);
    for (size_t i = 6; i < table.size(); ++i)
        EXPECT_EQ(table[i].id, 4500 + i - 6);

    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_NE(table[i].bytes, nullptr) << table[i].id;
    // These ids lie one below and one above each run, so an off-by-one in the lookup would find a
    // neighbour's bytes.
    for (uint16_t id : {3999, 4006, 4499, 4569}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(FindModuleResource(id).empty());
        CInstCustom* module = NewModule();
        // The flag is raised before the call so that the check after the catch shows that a failed
        // load leaves it as it was.
        bench.Synth().SetLoading(true);
        try {
            module->LoadFromModuleResource(id);
            // Records a failure without leaving the test, so the loading flag is still checked and
            // cleared afterwards.
            ADD_FAILURE() << "an empty resource loaded";
        } catch (const ModuleResourceError& error) {
            EXPECT_EQ(error.GetResourceId(), id);
            EXPECT_NE(std::string(error.what()).find(std::to_string(id)), std::string::npos);
        }
        EXPECT_TRUE(bench.Synth().IsLoading());
        bench.Synth().SetLoading(false);
    }
}

TEST_F(ModuleResourceTest, AuthoredResourceFillsAModuleOffTheNewComponentList)
{
    const Bytes resource = AuthorResource();
    CInstCustom* module = NewModule();
    bench.Synth().SetLoading(true);
    // Counted after the target module exists, so growth could come only from the load itself. The
    // kVoiced component inside the resource is the one that would join the list if the loader did
    // not keep it off.
    const size_t tracked = bench.Synth().GetNewInstances().size();

    LoadModuleFromResourceBytes(*module, 4999, resource);

    EXPECT_TRUE(bench.Synth().IsLoading());
    EXPECT_EQ(bench.Synth().GetNewInstances().size(), tracked);
    EXPECT_EQ(module->GetName(), CString("Inner"));
    // The resource stores 7, yet the target ends with 0: the stored module number is not carried
    // over.
    EXPECT_EQ(module->GetModuleNumber(), 0);
    EXPECT_EQ(module->GetContents().GetComponents().size(), 3u);
    EXPECT_EQ(module->GetContents().GetLinks().size(), 1u);
    bench.Synth().SetLoading(false);
}

TEST_F(ModuleResourceTest, BrokenResourceFailsAndPutsTheLoadingFlagBack)
{
    // The first cut, at 5 bytes, ends inside the 6-byte header, after the count but halfway
    // through the version. The second keeps half the resource, so the count promises more bytes
    // than follow.
    const Bytes resource = AuthorResource();
    const std::vector<Bytes> broken = {
        Bytes(resource.begin(), resource.begin() + 5),
        Bytes(resource.begin(), resource.begin() + resource.size() / 2),
    };
    for (const Bytes& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        CInstCustom* module = NewModule();
        // Both starting values are tried because a loader that simply cleared or set the flag on
        // failure would pass with one of them.
        for (bool loading : {true, false}) {
            bench.Synth().SetLoading(loading);
            EXPECT_ANY_THROW(LoadModuleFromResourceBytes(*module, 4999, bytes));
            EXPECT_EQ(bench.Synth().IsLoading(), loading);
        }
    }
    bench.Synth().SetLoading(false);
}

TEST(RetiredTypes, EachRetiredIdMapsToItsResource)
{
    // The mapping is not one to one: 31, 201 and 999 share 4500, 26 and 48 share 4553, and 120 and
    // 124 share 4537. A resource id therefore cannot be turned back into a retired id.
    const std::pair<int, int> cases[] = {{7, 4549},   {31, 4500},   {201, 4500}, {48, 4553},
                                         {26, 4553},  {146, 4556},  {427, 4568}, {608, 4546},
                                         {1190, 4555}, {120, 4537}, {124, 4537}, {999, 4500}};
    for (auto [retired, resource] : cases)
        EXPECT_EQ(CInstDeprecated::ResourceForRetiredId(retired), resource) << retired;
}

TEST_F(ModuleResourceTest, FactoryCreatesRetiredIdsFromTheirResource)
{
    // The factory table is indexed by type id, so the engine's classes are registered before the
    // loop looks up and creates the retired ids.
    RegisterInstClassTables({GetEngineClasses()});
    // Bodies that hold nothing but the named module need no other component type.
    for (auto [retired, name] : {std::pair{7, ""}, {31, "Dummy"}, {201, "Dummy"}, {120, "Dead Primitive"}}) {
        SCOPED_TRACE(retired);
        ASSERT_NE(GetComponentFactoryTable()[uint32_t(retired)], nullptr);
        // The cast gives null if the factory built some other class, and the assertion below stops
        // the test before the pointer is used.
        auto* component = dynamic_cast<CInstDeprecated*>(
            CreateInstByTypeId(uint32_t(retired), &bench.Synth(), bench.Top(), 3, 4));
        ASSERT_TRUE(component);
        bench.Top()->GetContents().AddComponent(component);
        EXPECT_EQ(component->GetRetiredTypeId(), retired);
        EXPECT_EQ(component->GetName(), CString(name));
        EXPECT_EQ(component->GetInputCount() + component->GetOutputCount(), 0);
        EXPECT_EQ(component->GetX(), 3);
        EXPECT_EQ(component->GetY(), 4);
    }
}

TEST_F(ModuleResourceTest, RetiredComponentIsAPlacedModuleThatKeepsItsId)
{
    const Bytes resource = AuthorResource();
    for (int retired : {7, 146, 178}) {
        SCOPED_TRACE(retired);
        bench.Synth().SetLoading(true);
        // Emptied on each pass so that the size check below counts only what this construction
        // added.
        bench.Synth().ClearNewInstances();
        auto* component = new CInstDeprecated(retired, &bench.Synth(), bench.Top(), 12, 9, resource);
        bench.Top()->GetContents().AddComponent(component);
        EXPECT_EQ(component->GetRetiredTypeId(), retired);
        // Two ids live side by side: to the engine the component is an ordinary module of type 1,
        // while the retired id is kept separately.
        EXPECT_EQ(component->GetTypeId(), 1);
        EXPECT_EQ(component->GetX(), 12);
        EXPECT_EQ(component->GetY(), 9);
        EXPECT_EQ(component->GetName(), CString("Inner"));
        // Exactly one entry, the component itself, is expected, so the inner kVoiced must not
        // appear. The size is tested first because front() on an empty list is undefined. Retired
        // id 7 is the exception that stays off the list.
        const bool tracked = bench.Synth().GetNewInstances().size() == 1 &&
                             bench.Synth().GetNewInstances().front() == component;
        EXPECT_EQ(tracked, retired != 7);
        bench.Synth().SetLoading(false);
        bench.Synth().ClearNewInstances();
    }
}

TEST_F(ModuleResourceTest, LoadingConsumesExactlyTheRetiredTypesData)
{
    const Bytes resource = AuthorResource();
    struct Case {
        int retired;
        std::function<void(CArchive&)> extra;
    };
    // Returns a writer of n filler bytes. It captures n by value because the writer runs long
    // after this call has returned.
    const auto bytes = [](int n) {
        return [n](CArchive& ar) {
            for (int i = 0; i < n; ++i)
                ar << BYTE(0xEE);
        };
    };
    // For 120 the data reads as two counted lists: 2 with items 1 and 2, then 1 with item 3. In
    // its second case the counts 0 and -4 both mean no items. For 156 each counted item takes two
    // INTs, so 3 is followed by six, and -1 by none.
    const Case cases[] = {
        {7, [](CArchive&) {}},
        {26, bytes(8)},
        {48, bytes(8)},
        {51, bytes(8)},
        {50, bytes(24)},
        {71, bytes(12)},
        {120, [](CArchive& ar) { ar << INT(2) << INT(1) << INT(2) << INT(1) << INT(3); }},
        {120, [](CArchive& ar) { ar << INT(0) << INT(-4); }},
        {156, [](CArchive& ar) { ar << INT(3) << INT(0) << INT(0) << INT(0) << INT(0) << INT(0) << INT(0); }},
        {156, [](CArchive& ar) { ar << INT(-1); }},
    };
    CInst* shape = bench.Create(kSource);
    for (const CString& name : {CString(""), CString("Old")}) {
        shape->SetName(name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.retired);
            // Each case gets a fresh component, so a name loaded by an earlier case cannot satisfy
            // the name check.
            auto* component = new CInstDeprecated(c.retired, &bench.Synth(), bench.Top(), 0, 0, resource);
            bench.Top()->GetContents().AddComponent(component);
            INT sentinel = 0;
            ReadArchive(StoredRetired(*shape, c.extra), [&](CArchive& ar) {
                component->Load(ar, kVersion);
                ar >> sentinel;
            });
            EXPECT_EQ(sentinel, 0x5A5A5A5A);
            // An empty stored name leaves the name that came with the resource; a non-empty one
            // replaces it.
            EXPECT_EQ(component->GetName(), name.IsEmpty() ? CString("Inner") : name);
        }
    }
}

TEST_F(ModuleResourceTest, RetiredDataThatCannotBeReadFails)
{
    const Bytes resource = AuthorResource();
    CInst* shape = bench.Create(kSource);
    // The first two cases store a count far beyond the data, with only the 4-byte sentinel behind
    // it. The load must fail rather than accept a partly filled list.
    const std::pair<int, std::function<void(CArchive&)>> cases[] = {
        {120, [](CArchive& ar) { ar << INT(1000000); }},
        {156, [](CArchive& ar) { ar << INT(0x7FFFFFFF); }},
        // The replacement lacks the inner component that reads the stored data.
        {146, [](CArchive&) {}},
        {503, [](CArchive&) {}},
    };
    for (const auto& [retired, extra] : cases) {
        SCOPED_TRACE(retired);
        auto* component = new CInstDeprecated(retired, &bench.Synth(), bench.Top(), 0, 0, resource);
        bench.Top()->GetContents().AddComponent(component);
        const Bytes stored = StoredRetired(*shape, extra);
        EXPECT_ANY_THROW(LoadFromBytes(*component, stored, kVersion));
    }
}

} // namespace
