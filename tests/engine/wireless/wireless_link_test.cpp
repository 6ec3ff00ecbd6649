// Wireless links: which Wireless Ins a Wireless Out reaches through the module tree, the
// links after a save and reload from the stored target paths, what passes across them and
// how several sources merge.
#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/synth/SchematicLoad.h"
#include "engine/wireless/WirelessSearch.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// These ids belong to the test components. The two probe ids create the same class and differ in
// the type of their input.
constexpr int kValueType = 900;
constexpr int kProbeType = 901;
constexpr int kStreamType = 902;
constexpr int kImageType = 903;
constexpr int kImageProbeType = 904;

// Answers a stream offset the test sets.
class CStreamSource : public CInst {
public:
    using CInst::CInst;
    int R2L_GetOffset(CallId, int16_t) override { return offset; }
    int offset = 0;
};

// One plain function per wireless class for RegisterCreate. The type id is passed through to the
// constructor, so one class can serve several ids.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

// Registers all types the tests create. It has to run before the first component is made, which is
// why the bench constructor calls it.
void DefineWirelessTypes(TestCatalogue& catalogue)
{
    // Four ids share the Wireless Out class, and three the Wireless In class below. What sets them
    // apart must come from the id, as the scenarios with 419 and the variant test check.
    for (int id : {401, 419, 187, 202}) {
        catalogue.Define(id, {ctTemplate}, {});
        catalogue.RegisterCreate(id, &CreateAs<CInstWirelessOut>);
    }
    for (int id : {402, 188, 203}) {
        catalogue.Define(id, {}, {ctTemplate});
        catalogue.RegisterCreate(id, &CreateAs<CInstWirelessIn>);
    }
    // The position in this list is the output index used for linking: 0 is the float and 5 the
    // string array. SeveralSourcesMergeTheirValues repeats these indexes, so a change of order
    // must be made in both places.
    catalogue.Define(kValueType, {}, {ctFloat, ctInt, ctBoolean, ctString, ctIntArray, ctStringArray});
    catalogue.Register<CValueInst>(kValueType);
    catalogue.Define(kProbeType, {ctFloat}, {});
    catalogue.Register<CProbeInst>(kProbeType);
    catalogue.Define(kStreamType, {}, {ctMono});
    catalogue.Register<CStreamSource>(kStreamType);
    catalogue.Define(kImageType, {}, {ctBitmap});
    catalogue.Register<CValueInst>(kImageType);
    catalogue.Define(kImageProbeType, {ctBitmap}, {});
    catalogue.Register<CProbeInst>(kImageProbeType);
}

// A bench whose components carry labels, so that a tree is described by paths and its
// links by label sets.
class WirelessBench : public ModuleBench {
public:
    WirelessBench() { DefineWirelessTypes(Catalogue()); }
    using ModuleBench::In;
    using ModuleBench::Out;

    // "R/A/B": the modules of the path, made on first use under the top module.
    CInstCustom* At(const std::string& path)
    {
        // The walk starts at the top module, and an empty path returns it unchanged.
        CInstCustom* module = Top();
        std::string made;
        size_t begin = 0;
        while (begin < path.size()) {
            size_t end = path.find('/', begin);
            // The last part has no slash after it. Its end becomes the path's length, and begin
            // then moves one past it, which ends the loop.
            end = end == std::string::npos ? path.size() : end;
            // The key is the whole path so far. For "A/B" it is "A" and then "A/B", so equal
            // module names under different parents stay apart.
            made += (made.empty() ? "" : "/") + path.substr(begin, end - begin);
            auto it = m_modules.find(made);
            if (it == m_modules.end()) {
                CInstCustom* child = Create<CInstCustom>(1, module);
                // The name matters beyond the map: the load errors checked below spell the path
                // with module names.
                child->SetName(path.substr(begin, end - begin).c_str());
                it = m_modules.emplace(made, child).first;
            }
            module = it->second;
            begin = end + 1;
        }
        return module;
    }
    // Makes a Wireless Out in the module of the path and sets the type and name the search
    // compares. Tests call Relink after the tree is built. This overload would hide the inherited
    // Out, so the using declarations above bring that one back.
    CInstWirelessOut* Out(const std::string& label, const std::string& path, int type,
                          const CString& name, int typeId = 401)
    {
        auto* output = Create<CInstWirelessOut>(typeId, At(path));
        output->SetInputType(0, type);
        output->SetName(name);
        // Assignment replaces an old entry. Labels stay in the map when a test deletes a
        // component, and a later one may get the same address.
        m_labels[output] = label;
        return output;
    }
    CInstWirelessIn* In(const std::string& label, const std::string& path, int type, const CString& name)
    {
        auto* input = Create<CInstWirelessIn>(402, At(path));
        input->SetOutputType(0, type);
        input->SetName(name);
        m_labels[input] = label;
        return input;
    }
    std::string Label(CInst* component) const
    {
        auto it = m_labels.find(component);
        // A component made without a label, such as a probe, shows up as "?" in a failed
        // comparison.
        return it == m_labels.end() ? "?" : it->second;
    }

private:
    std::map<std::string, CInstCustom*> m_modules;
    std::map<const CInst*, std::string> m_labels;
};

// Per Wireless In label: the labels of its sources.
using Links = std::map<std::string, std::set<std::string>>;

// One component of a scenario: a Wireless Out or In, its module path, type and name.
struct Part {
    bool isOutput;
    std::string label;
    std::string path;
    int type;
    const char* name;
    // Read for outputs alone. Build makes each input through In, which uses 402, so I() passes 0
    // here.
    int typeId;
};

struct Scenario {
    const char* what;
    std::vector<Part> parts;
    // Every Wireless In of the scenario needs an entry, with an empty set if it has no source,
    // because the maps are compared whole.
    Links expected;
};

// Collects the links from the inputs' side by walking the tree from the top module. The sources go
// into sets, so their order is not compared.
Links LinksOf(WirelessBench& bench)
{
    Links links;
    std::vector<CInst*> all;
    // A std::function, because the lambda has to call itself for nested modules.
    std::function<void(CInstCustom*)> walk = [&](CInstCustom* module) {
        for (CInst* component : module->GetContents().GetComponents()) {
            if (component->IsModule())
                walk(static_cast<CInstCustom*>(component));
            else if (auto* input = dynamic_cast<CInstWirelessIn*>(component)) {
                // The index operator makes the entry even when the input has no source, so an
                // unlinked input appears with an empty set.
                std::set<std::string>& sources = links[bench.Label(input)];
                for (CInstWirelessOut* source : input->GetSources())
                    sources.insert(bench.Label(source));
            }
        }
    };
    walk(bench.Top());
    return links;
}

// Creates the components in the order of the list. That order also decides the order of the
// modules, since each is made when a path first names it.
void Build(WirelessBench& bench, const Scenario& scenario)
{
    for (const Part& part : scenario.parts) {
        if (part.isOutput)
            bench.Out(part.label, part.path, part.type, part.name, part.typeId);
        else
            bench.In(part.label, part.path, part.type, part.name);
    }
}

// Run once the whole tree stands, so that every output searches with all inputs and all alike
// outputs in place.
void RelinkEngine(CSynth& synth)
{
    for (CInstWirelessOut* output : synth.GetWirelessOutputs())
        output->Relink();
}

// The labels of a reloaded tree: the same walk order as the built one.
void LabelLikeBuilt(WirelessBench& built, CInstCustom* builtModule, WirelessBench& loaded,
                    CInstCustom* loadedModule, std::map<const CInst*, std::string>& labels)
{
    const auto& a = builtModule->GetContents().GetComponents();
    const auto& b = loadedModule->GetContents().GetComponents();
    // An ASSERT leaves just this function, which must return void for it. It also keeps b[i] below
    // within range.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Modules are paired by index and entered together, but get no label themselves. This
        // works because loading keeps the order of the components.
        if (a[i]->IsModule())
            LabelLikeBuilt(built, static_cast<CInstCustom*>(a[i]), loaded,
                           static_cast<CInstCustom*>(b[i]), labels);
        else
            labels[b[i]] = built.Label(a[i]);
    }
}

// The defaults give a float output named "Gain" of type 401, so a scenario spells out what differs
// from that.
const Part O(const std::string& label, const std::string& path, int type = ctFloat,
             const char* name = "Gain", int typeId = 401)
{
    return Part{true, label, path, type, name, typeId};
}

const Part I(const std::string& label, const std::string& path, int type = ctFloat,
             const char* name = "Gain")
{
    return Part{false, label, path, type, name, 0};
}

// An output serves the modules below its own, not the one it stands in: with outA in A and outB in
// A/B, inB in A/B hears outA, and inC in A/B/C hears outB. A 419 starts one level higher but
// leaves out its own module: from R/A/B it serves inD in R/A/D, while inB and inE stay with outR.
const std::vector<Scenario>& ReachScenarios()
{
    static const std::vector<Scenario> scenarios = {
        {"targets at one, two and three levels; names and types must match exactly",
         {O("out", "A"), I("inA", "A"), I("in1", "A/B"), I("in2", "A/B/C"), I("in3", "A/B/C/D"),
          I("lower", "A/B", ctFloat, "gain"), I("int", "A/B", ctInt)},
         {{"inA", {}}, {"in1", {"out"}}, {"in2", {"out"}}, {"in3", {"out"}}, {"lower", {}}, {"int", {}}}},
        {"an alike Wireless Out on the way takes over below its module",
         {O("outA", "A"), O("outB", "A/B"), I("inB", "A/B"), I("inC", "A/B/C"), I("inE", "A/E")},
         {{"inB", {"outA"}}, {"inC", {"outB"}}, {"inE", {"outA"}}}},
        {"a Wireless Out of another type or name does not shadow",
         {O("outA", "A"), O("other", "A/B", ctInt), I("inC", "A/B/C")},
         {{"inC", {"outA"}}}},
        {"a 419 serves the modules beside its own; the outer output keeps the rest",
         {O("outR", "R"), O("up", "R/A/B", ctFloat, "Gain", 419), I("inA", "R/A"), I("inB", "R/A/B"),
          I("inE", "R/A/B/E"), I("inD", "R/A/D")},
         {{"inA", {"outR"}}, {"inB", {"outR"}}, {"inE", {"outR"}}, {"inD", {"up"}}}},
        {"an alike output in the 419's parent keeps reaching every module of it",
         {O("outA", "R/A"), O("up", "R/A/B", ctFloat, "Gain", 419), I("inD", "R/A/D"), I("inB", "R/A/B")},
         {{"inD", {"outA", "up"}}, {"inB", {"outA"}}}},
    };
    return scenarios;
}

// Links each scenario by search, saves the tree, loads it into a second engine and expects the
// same links from the stored paths.
TEST(WirelessReachTest, ScenariosGiveTheirTargetsAlsoAfterReloadFromStoredPaths)
{
    for (const Scenario& scenario : ReachScenarios()) {
        SCOPED_TRACE(scenario.what);
        ScopedEngineSettings settings;
        WirelessBench bench;
        Build(bench, scenario);
        RelinkEngine(bench.Synth());
        EXPECT_EQ(LinksOf(bench), scenario.expected);

        // Saved with its target paths and read as a schematic, whose load relinks from them.
        const std::vector<BYTE> bytes = SaveToBytes(*bench.Top());
        // A second bench has its own engine, so nothing can be carried over through pointers. The
        // only connection is the saved bytes.
        WirelessBench loaded;
        // The file is given the vector's own memory, so the bytes must stay alive while the
        // archive reads. The cast removes const for the parameter; the archive is opened for
        // loading.
        CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        CString error;
        int boxes = 0;
        // Counts the boxes and answers OK. A stored path that fails would open one and then be
        // repaired by the search, so equal links alone would not reveal it.
        MessageBoxHandler previous =
            SetMessageBoxHandler([&](const MessageBoxRequest&) { return ++boxes, IDOK; });
        ASSERT_TRUE(LoadSchematic(loaded.Synth(), ar, 157, SchematicLoadSettings(), &error))
            << error.GetString();
        SetMessageBoxHandler(previous);
        EXPECT_EQ(boxes, 0);
        // The paths serve one relink and are dropped by it.
        for (CInstWirelessOut* output : loaded.Synth().GetWirelessOutputs())
            EXPECT_FALSE(output->HasStoredPaths());

        std::map<const CInst*, std::string> labels;
        LabelLikeBuilt(bench, bench.Top(), loaded, loaded.Top(), labels);
        // The same walk as in LinksOf, but with the labels taken from the built tree, since the
        // loaded bench has none of its own.
        Links reloaded;
        std::function<void(CInstCustom*)> walk = [&](CInstCustom* module) {
            for (CInst* component : module->GetContents().GetComponents()) {
                if (component->IsModule())
                    walk(static_cast<CInstCustom*>(component));
                else if (auto* input = dynamic_cast<CInstWirelessIn*>(component)) {
                    std::set<std::string>& sources = reloaded[labels[input]];
                    for (CInstWirelessOut* source : input->GetSources())
                        sources.insert(labels[source]);
                }
            }
        };
        walk(loaded.Top());
        EXPECT_EQ(reloaded, scenario.expected);
    }
}

TEST(WirelessReachTest, AStoredPathToAnotherComponentIsReportedAndTheSearchTakesOver)
{
    ScopedEngineSettings settings;
    WirelessBench bench;
    // The percent signs are part of the name and must be compared as plain text, never used as a
    // format.
    CInstWirelessOut* output = bench.Out("out", "A", ctFloat, "Gain%s%n");
    CInstWirelessIn* input = bench.In("in", "A/B", ctFloat, "Gain%s%n");
    output->Relink();
    ASSERT_EQ(output->GetTargets().size(), 1u);

    // The stored path now leads to the probe that took the input's place.
    std::vector<BYTE> body = ArchiveBytes([&](CArchive& ar) { output->SaveBin(ar); });
    CInstCustom* b = bench.At("A/B");
    // RemoveComponent takes the input out of the module without freeing it, so the test deletes it
    // afterwards.
    b->GetContents().RemoveComponent(input);
    delete input;
    // Created before the new input, so that it takes the first place in the module, to which the
    // stored path leads. The new input comes second and can be found by its type and name alone.
    CInst* probe = bench.Create(kProbeType, b);
    CInstWirelessIn* moved = bench.In("moved", "A/B", ctFloat, "Gain%s%n");
    ReadArchive(body, [&](CArchive& ar) { output->LoadBin(ar, 157); });

    std::vector<std::string> texts;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        texts.push_back(request.text);
        return IDOK;
    });
    output->RelinkFromPaths();
    SetMessageBoxHandler(previous);

    // One bad path gives one message, although the search afterwards succeeds.
    ASSERT_EQ(texts.size(), 1u);
    // The path is written with the module names from the top down. The top module has no name here
    // and appears as [noname].
    EXPECT_EQ(texts[0], "Error: loading wireless - found non wireless in - Type=" +
                            std::to_string(probe->GetTypeId()) + ", Path:[noname]\\A\\B\\");
    EXPECT_FALSE(output->HasStoredPaths());
    EXPECT_EQ(output->GetTargets(), std::vector<CInstWirelessIn*>{moved});
    EXPECT_EQ(moved->GetSources(), std::vector<CInstWirelessOut*>{output});
}

TEST(WirelessReachTest, AStoredPathThatLeadsNowhereNamesTheOutputAndTheSearchTakesOver)
{
    ScopedEngineSettings settings;
    WirelessBench bench;
    // If the name were used as a format, the message below would not contain these characters
    // unchanged.
    CInstWirelessOut* output = bench.Out("out", "A", ctFloat, "%s%s%s");
    CInstWirelessIn* input = bench.In("in", "A/B", ctFloat, "%s%s%s");
    output->Relink();
    // A path of length 0 is dropped on reading; a path past the contents leads nowhere.
    const std::vector<BYTE> stale = ArchiveBytes([&](CArchive& ar) {
        // The record holds the type, one byte and the number of paths, here 2. Each path is its
        // length followed by that many indexes: first length 0 with none, then length 1 with index
        // 7, which the top module does not have.
        ar << INT(ctFloat) << BYTE(1) << INT(2) << INT(0) << INT(1) << INT(7);
    });
    ReadArchive(stale, [&](CArchive& ar) { output->LoadBin(ar, 157); });
    // One of the two paths is left after reading, which is enough for a relink from paths.
    EXPECT_TRUE(output->HasStoredPaths());
    std::vector<std::string> texts;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        texts.push_back(request.text);
        return IDOK;
    });
    output->RelinkFromPaths();
    SetMessageBoxHandler(previous);
    // The dropped path of length 0 is not reported, so there is a single message.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Error: loading wireless - could not find wireless input for \\A\\%s%s%s");
    EXPECT_EQ(output->GetTargets(), std::vector<CInstWirelessIn*>{input});
}

TEST(WirelessReachTest, ATargetWithoutPathIsStoredWithLengthZero)
{
    ScopedEngineSettings settings;
    WirelessBench bench;
    CInstWirelessOut* output = bench.Out("out", "A", ctFloat, "Gain");
    CInstWirelessIn* input = bench.In("in", "A/B", ctFloat, "Gain");
    output->Relink();
    // The target leaves the tree but stays in the list until the next relink.
    bench.At("A/B")->GetContents().RemoveComponent(input);
    const std::vector<BYTE> body = ArchiveBytes([&](CArchive& ar) { output->SaveBin(ar); });
    // The target still counts as one path, but its length is 0 and no index follows. Reading drops
    // such an entry, as the test above shows.
    const std::vector<BYTE> expected =
        ArchiveBytes([&](CArchive& ar) { ar << INT(ctFloat) << BYTE(1) << INT(1) << INT(0); });
    EXPECT_EQ(body, expected);
    // Out of its module, the input is no longer deleted with the tree, so the test has to do it.
    delete input;
}

TEST(WirelessOrderTest, ViewTargetsAreNumberedByRelinkAndMoved)
{
    ScopedEngineSettings settings;
    WirelessBench bench;
    CInstWirelessOut* output = bench.Out("out", "A", ctView, "");
    std::vector<CInstWirelessIn*> inputs;
    for (const char* path : {"A/B", "A/C", "A/D"})
        inputs.push_back(bench.In(path, path, ctView, ""));
    output->Relink();
    // Relink numbers the targets from 0 in the order in which the search meets them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(inputs[size_t(i)]->GetOrderKey(), i);
    // The first of three targets goes to the last place, and the other two move up: 0, 1, 2
    // becomes 1, 2, 0.
    output->MoveTarget(inputs[0], 2);
    EXPECT_EQ(output->GetTargets(), (std::vector<CInstWirelessIn*>{inputs[1], inputs[2], inputs[0]}));
    // The keys follow the new list order, so each one equals its position again.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(output->GetTargets()[size_t(i)]->GetOrderKey(), i);
    // Positions out of range and the target's own position change nothing.
    for (int position : {-1, 3, 0})
        output->MoveTarget(inputs[1], position);
    EXPECT_EQ(output->GetTargets(), (std::vector<CInstWirelessIn*>{inputs[1], inputs[2], inputs[0]}));
}

TEST(WirelessOrderTest, PastedAndClonedKeysWrapAsSixteenBits)
{
    ScopedEngineSettings settings;
    WirelessBench bench;
    CInstWirelessIn* input = bench.In("in", "A/B", ctView, "");
    input->SetOrderKey(2);
    // It has the module as parent but is not among its contents, so the relink at the end finds
    // two targets and not three.
    CInstWirelessIn pasted(402, &bench.Synth(), bench.At("A/B"), 0, 0);
    const std::vector<BYTE> record = SaveToBytes(*input);
    // The saved record starts with two bytes that LoadFromBytes does not expect, so reading begins
    // after them.
    LoadFromBytes(pasted, std::vector<BYTE>(record.begin() + 2, record.end()), 157);
    // Loading raised the saved key 2 by 10000.
    EXPECT_EQ(pasted.GetOrderKey(), 10002);

    input->SetOrderKey(5);
    auto* clone = dynamic_cast<CInstWirelessIn*>(input->Clone(bench.At("A/C")));
    ASSERT_NE(clone, nullptr);
    // The clone's key lies 40000 above 5. 40005 does not fit into a signed 16-bit value, and 40005
    // - 65536 gives -25531.
    EXPECT_EQ(clone->GetOrderKey(), -25531);
    // The next relink of the View source puts it first.
    CInstWirelessOut* output = bench.Out("out", "A", ctView, "");
    output->Relink();
    ASSERT_EQ(output->GetTargets().size(), 2u);
    // Targets are sorted by key, so the negative key comes before 5.
    EXPECT_EQ(output->GetTargets()[0], clone);
}

TEST(WirelessVariantTest, EarlierFixedIdsLoadAsViewOrPresetAndReadNothing)
{
    ScopedEngineSettings settings;
    WirelessBench bench;
    struct Variant {
        int id;
        int carried;
        int type;
    };
    // 187 and 202 become 401, 188 and 203 become 402. The first of each pair is a View and the
    // second a Preset.
    for (const Variant& variant : {Variant{187, 401, ctView}, Variant{202, 401, ctPreset},
                                   Variant{188, 402, ctView}, Variant{203, 402, ctPreset}}) {
        SCOPED_TRACE(variant.id);
        CInst* component = bench.Create(variant.id, bench.At("A"));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetTypeId(), variant.carried);
        // The archive holds no bytes, so the type has to come from the id.
        ReadArchive({}, [&](CArchive& ar) { component->LoadBin(ar, 157); });
        // A Wireless Out has its connector on the input side and a Wireless In on the output side.
        const int type = variant.carried == 401 ? component->GetInputConnector(0)->GetType()
                                                : component->GetOutputConnector(0)->GetType();
        EXPECT_EQ(type, variant.type);
    }
}

class WirelessFlowTest : public ::testing::Test {
protected:
    // Declared before the bench, so the settings outlive every component the bench destroys.
    ScopedEngineSettings settings;
    WirelessBench bench;
};

TEST_F(WirelessFlowTest, TriggersReachEveryTargetWithTheSameCallId)
{
    CInstWirelessOut* output = bench.Out("out", "A", ctFloat, "Gain");
    std::vector<CProbeInst*> probes;
    // One target lies directly below the output's module and the other two levels down.
    for (const char* path : {"A/B", "A/B/C"}) {
        CInstWirelessIn* input = bench.In(path, path, ctFloat, "Gain");
        auto* probe = bench.Create<CProbeInst>(kProbeType, bench.At(path));
        Link(input, 0, probe, 0);
        probes.push_back(probe);
    }
    output->Relink();
    auto* value = bench.Create<CValueInst>(kValueType, bench.At("A"));
    Link(value, 0, output, 0);
    Trigger(value);
    for (CProbeInst* probe : probes)
        ASSERT_EQ(probe->triggers.size(), 1u);
    // Equal ids show that both probes got the same trigger, and not one each.
    EXPECT_EQ(probes[0]->triggers[0].id, probes[1]->triggers[0].id);
}

// An image travels over a wireless link as a bitmap only: the matrix an image component
// hands to its direct neighbour stays on its side.
TEST_F(WirelessFlowTest, ABitmapCrossesAWirelessLinkAndAnImageMatrixDoesNot)
{
    CInstWirelessOut* output = bench.Out("out", "A", ctBitmap, "Picture");
    CInstWirelessIn* input = bench.In("in", "A/B", ctBitmap, "Picture");
    auto* probe = bench.Create<CProbeInst>(kImageProbeType, bench.At("A/B"));
    Link(input, 0, probe, 0);
    output->Relink();
    auto* image = bench.Create<CValueInst>(kImageType, bench.At("A"));
    int bitmapMarker = 0, matMarker = 0;
    // The addresses of two local ints stand in for the image objects. They are compared and never
    // read through; they must be non-null so that a lost value can be told from a passed one.
    image->bitmap = reinterpret_cast<Gdiplus::Bitmap*>(&bitmapMarker);
    image->mat = reinterpret_cast<cv::Mat*>(&matMarker);
    Link(image, 0, output, 0);
    CConnectorIn* in = probe->GetInputConnector(0);
    // Each question gets a new call id, so that no answer depends on an earlier call.
    EXPECT_EQ(in->R2L_GetBitmap(probe->NextTriggerId()), image->bitmap);
    EXPECT_EQ(in->R2L_GetMat(probe->NextTriggerId()), nullptr);
    // The counter-check: linked directly to the same source, a probe does receive the matrix, so
    // the null above comes from the wireless link.
    auto* neighbour = bench.Create<CProbeInst>(kImageProbeType, bench.At("A"));
    Link(image, 0, neighbour, 0);
    EXPECT_EQ(neighbour->GetInputConnector(0)->R2L_GetMat(probe->NextTriggerId()), image->mat);
}

TEST_F(WirelessFlowTest, SeveralSourcesMergeTheirValues)
{
    // Per value kind: two alike outputs beside each other fed by the value components,
    // and a third one that is not linked; one input below.
    struct Kind {
        int type;
        int valueOutput;
    };
    const Kind kinds[] = {{ctFloat, 0}, {ctInt, 1}, {ctBoolean, 2}, {ctString, 3},
                          {ctIntArray, 4}, {ctStringArray, 5}};
    std::vector<CValueInst*> values;
    for (int i = 0; i < 2; ++i)
        values.push_back(bench.Create<CValueInst>(kValueType, bench.At("A")));
    std::map<int, CInstWirelessIn*> inputs;
    for (const Kind& kind : kinds) {
        // Each type gets its own name, for example "V" followed by its number, so the six groups
        // of links stay apart within the same two modules.
        const CString name = CString("V") + CString(std::to_string(kind.type).c_str());
        for (int i = 0; i < 3; ++i) {
            CInstWirelessOut* output = bench.Out("out", "A", kind.type, name);
            // The third output stays without a source. It still counts as one of the input's three
            // sources, but must add nothing to any value.
            if (i < 2)
                Link(values[size_t(i)], kind.valueOutput, output, 0);
        }
        inputs[kind.type] = bench.In("in", "A/B", kind.type, name);
    }
    RelinkEngine(bench.Synth());
    ASSERT_EQ(inputs[ctFloat]->GetSources().size(), 3u);

    const CallId id = 77;
    values[0]->floatValue = 1.5f;
    values[1]->floatValue = 2.25f;
    EXPECT_FLOAT_EQ(inputs[ctFloat]->R2L_GetFloat(id, 0), 3.75f);
    values[0]->intValue = 0x7fffffff;
    values[1]->intValue = 1;
    // 0x7fffffff + 1 wraps to 0x80000000, the smallest int, and is not held at the largest.
    EXPECT_EQ(inputs[ctInt]->R2L_GetInt(id, 0), int(0x80000000u));
    values[0]->stringValue = "ab";
    values[1]->stringValue = "cd";
    // Strings are joined in source order, so the first value component comes first.
    EXPECT_EQ(inputs[ctString]->R2L_GetString(id, 0), "abcd");
    values[0]->ints = std::vector<int>{1, 2, 3};
    values[1]->ints = std::vector<int>{10, 20};
    // Arrays are added index by index up to the longer length: 1 + 10, 2 + 20, and 3 alone.
    EXPECT_EQ(*inputs[ctIntArray]->R2L_GetIntArray(id, 0), (std::vector<int>{11, 22, 3}));
    values[0]->strings = std::vector<CString>{"a", "b"};
    values[1]->strings = std::vector<CString>{"c"};
    // The same rule with joining in place of adding: "a" and "c" give "ac", and "b" has no
    // partner.
    EXPECT_EQ(*inputs[ctStringArray]->R2L_GetStringArray(id, 0), (std::vector<CString>{"ac", "b"}));

    // A boolean ends the asking at the first true answer.
    values[0]->boolValue = true;
    // The count is taken just before the question, since the calls above may already have raised
    // it. It must not change, because the first source answers true.
    const int asked = values[1]->asked;
    EXPECT_TRUE(inputs[ctBoolean]->R2L_GetBoolean(id, 0));
    EXPECT_EQ(values[1]->asked, asked);
}

TEST_F(WirelessFlowTest, AttachPushesOneTriggerExceptForStreamViewTriggerAndPreset)
{
    // Each pair holds a type and the number of triggers every probe must get from one Attach.
    const std::vector<std::pair<int, size_t>> cases = {
        {ctFloat, 1}, {ctString, 1}, {ctMono, 0}, {ctStream, 0}, {ctView, 0}, {ctTrigger, 0}, {ctPreset, 0}};
    for (const auto& [type, pushes] : cases) {
        SCOPED_TRACE(type);
        // Each type works in its own top-level module, so the equal names "X" do not matter.
        const std::string path = "T" + std::to_string(type);
        CInstWirelessOut* output = bench.Out("out", path, type, "X");
        std::vector<CProbeInst*> probes;
        for (const char* child : {"/B", "/C"}) {
            CInstWirelessIn* input = bench.In("in", path + child, type, "X");
            auto* probe = bench.Create<CProbeInst>(kProbeType, bench.At(path + child));
            Link(input, 0, probe, 0);
            probes.push_back(probe);
        }
        output->Relink();
        output->Attach();
        for (CProbeInst* probe : probes)
            EXPECT_EQ(probe->triggers.size(), pushes);
        if (pushes) {
            // Read only when something was pushed, since the trigger lists are empty otherwise.
            EXPECT_EQ(probes[0]->triggers[0].id, probes[1]->triggers[0].id);
        }
        // Checked for every type: a suspension of repainting during Attach must be undone, also
        // when nothing is pushed.
        EXPECT_EQ(bench.Synth().GetRepaintSuspendCount(), 0);
    }
}

TEST_F(WirelessFlowTest, TypeAnnouncementsThroughALoopOfWirelessLinksEnd)
{
    // A Wireless In whose output feeds, across its module's boundary, the Wireless Out
    // that feeds it.
    CInstWirelessOut* output = bench.Out("out", "A", ctStreamBoolean, "S");
    CInstWirelessIn* input = bench.In("in", "A/B", ctStreamBoolean, "S");
    // The inherited overload, which takes a module and makes its output port.
    CInstAllOut* port = bench.Out(bench.At("A/B"));
    Link(input, 0, port, 0);
    // This closes the loop: input, port, the output of module B, the Wireless Out, and across the
    // link back to the input.
    Link(bench.At("A/B"), 0, output, 0);
    output->Relink();
    // That the call returns at all is half of the test; without an end to the passing on, it would
    // recurse around the loop.
    input->R2L_SetInOutType(bench.Synth().GetTopModule()->NextTriggerId(), ctMono, 0);
    // The announced type is ctMono, but a link of Boolean kind takes the Boolean form of it.
    EXPECT_EQ(input->OutputType(), ctMonoBoolean);
}

TEST_F(WirelessFlowTest, ABooleanKindInputMapsALaterAnnouncement)
{
    CInstWirelessIn* input = bench.In("in", "A/B", ctStreamBoolean, "S");
    input->R2L_SetInOutType(1, ctPoly, 0);
    EXPECT_EQ(input->OutputType(), ctPolyBoolean);
    // By now the input is ctPolyBoolean and no longer ctStreamBoolean. It must still count as a
    // Boolean kind and map the new type.
    input->R2L_SetInOutType(2, ctMono, 0);
    EXPECT_EQ(input->OutputType(), ctMonoBoolean);
}

TEST_F(WirelessFlowTest, AMonoInputWithTwoSourcesSumsThemIntoItsSlot)
{
    std::vector<CStreamSource*> sources;
    for (int i = 0; i < 2; ++i) {
        CInstWirelessOut* output = bench.Out("out" + std::to_string(i), "A", ctMono, "M");
        sources.push_back(bench.Create<CStreamSource>(kStreamType, bench.At("A")));
        // The two sources lie at offsets 64 and 80, which return in the expected code below.
        sources.back()->offset = 64 + 16 * i;
        Link(sources.back(), 0, output, 0);
    }
    CInstWirelessIn* input = bench.In("in", "A/B", ctMono, "M");
    RelinkEngine(bench.Synth());
    ASSERT_EQ(input->GetSources().size(), 2u);

    int next = 128;
    input->R2L_AllocateOffsets(5, &next, 0);
    // Two sources need a slot of their own for the sum. It starts at 128 and takes 16 bytes.
    EXPECT_EQ(next, 144);
    // The same call id again, as when several readers ask the same input: no second slot may be
    // taken.
    input->R2L_AllocateOffsets(5, &next, 0);
    EXPECT_EQ(next, 144);
    // Readers get the input's own slot, not the offset of a source.
    EXPECT_EQ(input->R2L_GetOffset(5, 0), 128);

    std::vector<BYTE> expected;
    const auto append = [&](const std::unique_ptr<CCodeImage>& image) {
        const BYTE* data = image->GetSectionData(0);
        expected.insert(expected.end(), data, data + image->GetSectionSize(0));
    };
    // The first source is loaded from 64 and stored at 128, then the second is added from 80 and
    // the sum stored again. The pieces come from the engine's own snippet functions, so the test
    // fixes their order and offsets, not their bytes.
    append(GetStreamLoadCode(ctMono, ctMono, 64, -1));
    append(GetStreamStoreCode(ctMono, 128));
    append(GetStreamAddCode(ctMono, ctMono, 80, -1));
    append(GetStreamStoreCode(ctMono, 128));

    std::vector<BYTE> code(4096);
    CodeBuffer buffer{code.data(), int(code.size())};
    int length = 0;
    input->R2L_Compile(6, nullptr, 0, &buffer, &length, 0);
    EXPECT_EQ(std::vector<BYTE>(code.begin(), code.begin() + length), expected);
    // With call id 6 already compiled, the second call must append nothing, or the sources would
    // be summed twice.
    input->R2L_Compile(6, nullptr, 0, &buffer, &length, 0);
    EXPECT_EQ(size_t(length), expected.size());
}

TEST_F(WirelessFlowTest, AnInputOfAPlainTypeHasNoStreamSlot)
{
    // Two sources as in the mono test above, so the type alone makes the difference.
    for (int i = 0; i < 2; ++i)
        bench.Out("out" + std::to_string(i), "A", ctInt, "N");
    CInstWirelessIn* input = bench.In("in", "A/B", ctInt, "N");
    RelinkEngine(bench.Synth());
    int next = 32;
    input->R2L_AllocateOffsets(5, &next, 0);
    // The running offset is untouched, and the input answers 0 for its own.
    EXPECT_EQ(next, 32);
    EXPECT_EQ(input->R2L_GetOffset(5, 0), 0);
}

TEST_F(WirelessFlowTest, RemovingAnEnclosingModuleTakesTheInputOutAndPutsItBack)
{
    CInstWirelessOut* output = bench.Out("out", "A", ctView, "");
    CInstWirelessIn* first = bench.In("first", "A/B", ctView, "");
    CInstWirelessIn* second = bench.In("second", "A/C", ctView, "");
    output->Relink();
    CInstCustom* b = bench.At("A/B");
    // Unregistering the module takes the input out of the output's targets, but the input keeps
    // its source, from which it can join again.
    b->Unregister();
    EXPECT_EQ(output->GetTargets(), std::vector<CInstWirelessIn*>{second});
    EXPECT_EQ(first->GetSources(), std::vector<CInstWirelessOut*>{output});
    b->Register();
    // The input returns to its old place in front of the second one and is not appended.
    EXPECT_EQ(output->GetTargets(), (std::vector<CInstWirelessIn*>{first, second}));
}

TEST_F(WirelessFlowTest, AnInputOutlivingItsSourceInARemovedModuleForgetsIt)
{
    // The module holding the input joins the activation list before the output does, so
    // the input leaves the output's targets first and the output cannot tell it is gone.
    CInstCustom* a = bench.At("A");
    CInstWirelessIn* input = bench.In("in", "A/B", ctFloat, "Gain");
    CInstWirelessOut* output = bench.Out("out", "A", ctFloat, "Gain");
    output->Relink();
    a->Unregister();
    // Taken out and deleted while the module is unregistered. The input still holds a pointer to
    // it, which must be gone once the module is registered again.
    a->GetContents().RemoveComponent(output);
    delete output;
    a->Register();
    EXPECT_TRUE(input->GetSources().empty());
    // Deleting the whole module touches nothing freed either.
    a->Unregister();
    bench.Top()->GetContents().RemoveComponent(a);
    delete a;
}

TEST_F(WirelessFlowTest, EditingARenamedOutputRelinksTheOutputsItShadows)
{
    CInstWirelessOut* outer = bench.Out("outer", "A", ctFloat, "Gain");
    CInstWirelessOut* inner = bench.Out("inner", "A/B", ctFloat, "Other");
    CInstWirelessIn* input = bench.In("in", "A/B/C", ctFloat, "Gain");
    RelinkEngine(bench.Synth());
    // The inner output has another name and does not shadow, so the outer one reaches down to C.
    EXPECT_EQ(input->GetSources(), std::vector<CInstWirelessOut*>{outer});
    inner->SetName("Gain");
    // The old type and name are passed along because the component itself already carries the new
    // ones. The function must also relink the alike outputs that the new name now shadows.
    RelinkWirelessComponent(bench.At("A/B"), inner, ctFloat, "Other");
    EXPECT_EQ(input->GetSources(), std::vector<CInstWirelessOut*>{inner});
    // The takeover has to show on both sides: the input changes its source, and the outer output
    // drops the target.
    EXPECT_TRUE(outer->GetTargets().empty());

    // The input renamed away loses its source; back again it finds it.
    input->SetName("Else");
    // For an input, the old name leads to the output that still lists it as a target.
    RelinkWirelessComponent(bench.At("A/B/C"), input, ctFloat, "Gain");
    EXPECT_TRUE(input->GetSources().empty());
    EXPECT_TRUE(inner->GetTargets().empty());
    std::vector<CInstWirelessIn*> unlinked;
    // The search starts at A and must find the input two modules further down.
    CollectUnlinkedWirelessIns(bench.At("A"), unlinked);
    EXPECT_EQ(unlinked, std::vector<CInstWirelessIn*>{input});
}

} // namespace
