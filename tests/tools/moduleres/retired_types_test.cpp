// Schematics that still hold retired component types load through the committed bodies:
// each retired record becomes a plain module of its body, placed where it was stored, with
// its links back on the same connectors, and it saves as that module.
#include "catalogue/ComponentFactory.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstDeprecated.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/synth/CSynth.h"
#include "engine/synth/SchematicLoad.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/mfc/CArchive.h"
#include "tests/support/EngineBench.h"
#include "tests/support/RetiredRecords.h"
#include "tests/support/TestComponents.h"
#include "tools/moduleres/BuiltInModuleAuthoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Both the whole-schematic loads and the single-record load in the tests below pass this number,
// so all of them read one format version.
constexpr int16_t kVersion = 157;
constexpr int kModule = 1;
constexpr int kModuleInput = 138;
constexpr int kModuleOutput = 139;


// Goes in two steps: the retired id gives a resource number, and the row with that number gives
// the name. Answers null when no row has it.
const char* BodyName(int retiredId)
{
    const uint16_t resource = CInstDeprecated::ResourceForRetiredId(retiredId);
    for (const RetiredModuleRow& row : GetRetiredModuleRows())
        if (row.id == resource)
            return row.name;
    return nullptr;
}

CInst* Create(CSynth& synth, CInstCustom* parent, int type, int x, int y)
{
    CInst* component = CreateInstByTypeId(uint32_t(type), &synth, parent, x, y);
    // A null from the factory is not added but passed back, so the caller's own assertion reports
    // the type that could not be built.
    if (component)
        parent->GetContents().AddComponent(component);
    return component;
}

struct Ports {
    std::vector<int> inputs;
    std::vector<int> outputs;
};

// Lists the connector types in index order, so a position in either vector is also the connector
// index. The load test relies on this when it links by i.
Ports PortsOf(CInst& component)
{
    Ports ports;
    for (int i = 0; i < component.GetInputCount(); ++i)
        ports.inputs.push_back(component.GetInputConnector(int16_t(i))->GetType());
    for (int i = 0; i < component.GetOutputCount(); ++i)
        ports.outputs.push_back(component.GetOutputConnector(int16_t(i))->GetType());
    return ports;
}

// A module with one boundary of that type: an output port when `output`, else an input.
CInstCustom* Partner(CSynth& synth, CInstCustom* parent, bool output, int type, int y)
{
    auto* module = static_cast<CInstCustom*>(Create(synth, parent, kModule, output ? 2 : 30, y));
    // The boundary sits inside the module and faces the other way: an output port of the module is
    // typed on the boundary's input, an input port on its output.
    CInst* boundary = Create(synth, module, output ? kModuleOutput : kModuleInput, 0, 2);
    if (output)
        boundary->SetInputType(0, type);
    else
        boundary->SetOutputType(0, type);
    // Runs once the boundary has its type and before the module is returned, since callers link to
    // its connector 0 straight away.
    module->ArrangeConnectors();
    return module;
}

using LinkKey = std::tuple<int, int, int, int, int, int>;

// Describes each link by indices and ordinals instead of pointers, so links of schematics in
// different synths can be compared. The key is start component, output, end component, input, then
// the two ordinals; a link from output 0 of component 3 to input 1 of component 0 begins 3, 0, 0,
// 1. Sorting makes the stored order of the links irrelevant.
std::vector<LinkKey> LinksOf(CInstCustom& root)
{
    std::vector<LinkKey> links;
    for (CLink* link : root.GetContents().GetLinks())
        links.emplace_back(link->GetStart()->GetOwner()->GetIndex(), link->GetStart()->GetIndex(),
                           link->GetEnd()->GetOwner()->GetIndex(), link->GetEnd()->GetIndex(),
                           link->GetStartOrdinal(), link->GetEndOrdinal());
    std::sort(links.begin(), links.end());
    return links;
}

// Answers null when loading fails, after recording the loader's error text. An ASSERT macro cannot
// be used in a function that returns a value, so callers must check the result before using it.
CInstCustom* Load(CSynth& synth, const Bytes& bytes)
{
    CString error;
    CInstCustom* root = nullptr;
    ReadArchive(bytes, [&](CArchive& ar) {
        root = LoadSchematic(synth, ar, kVersion, SchematicLoadSettings{}, &error);
    });
    EXPECT_TRUE(root) << error.GetString();
    return root;
}

class RetiredTypeLoad : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { PrepareAuthoringFactory(); }
    ScopedEngineSettings settings;
};

TEST_P(RetiredTypeLoad, LoadsAsItsBodyWithItsLinksAndSavesAsAPlainModule)
{
    const int retired = GetParam();
    // The ports of the body, as the factory builds it.
    CSynth probe;
    // The cast is part of the check: the factory has to answer a retired id with a
    // CInstDeprecated, not with some other component.
    auto* body = dynamic_cast<CInstDeprecated*>(Create(probe, probe.GetTopModule(), retired, 0, 0));
    ASSERT_TRUE(body);
    const Ports ports = PortsOf(*body);
    const Bytes data = RetiredData(retired, *body);

    // A stand-in module with the body's ports and one input more, each linked to a partner
    // of its type; the stand-in's record then becomes the retired record.
    CSynth original;
    CInstCustom* root = original.GetTopModule();
    // Created first, so it has index 0 in the root. The filter on the expected links and the
    // front() calls after loading depend on that. Its position matches the one given to the
    // retired record below.
    auto* standIn = static_cast<CInstCustom*>(Create(original, root, kModule, 12, 9));
    std::vector<int> inputs = ports.inputs;
    // The additional input goes last, so the indices of the body's own inputs do not shift.
    inputs.push_back(ctFloat);
    // The boundaries go down the module at y 2, 4, 6 and so on in port order; the links below take
    // i as the index of the matching outer connector.
    for (size_t i = 0; i < inputs.size(); ++i)
        Create(original, standIn, kModuleInput, 0, int(2 + 2 * i))->SetOutputType(0, inputs[i]);
    for (size_t i = 0; i < ports.outputs.size(); ++i)
        Create(original, standIn, kModuleOutput, 20, int(2 + 2 * i))->SetInputType(0, ports.outputs[i]);
    standIn->ArrangeConnectors();
    ASSERT_EQ(standIn->GetInputCount(), int(inputs.size()));
    for (size_t i = 0; i < inputs.size(); ++i)
        ASSERT_TRUE(root->AddLink(Partner(original, root, true, inputs[i], int(2 * i)), 0, standIn, int(i)));
    for (size_t i = 0; i < ports.outputs.size(); ++i)
        ASSERT_TRUE(root->AddLink(standIn, int(i), Partner(original, root, false, ports.outputs[i], int(2 * i)), 0));
    std::vector<LinkKey> expected = LinksOf(*root);
    const int extraInput = int(ports.inputs.size());
    // Drops the link that must not survive loading. For a body with two inputs extraInput is 2, so
    // the link ending at component 0, input 2 goes, and those at inputs 0 and 1 stay. The size
    // check then proves that one link per body port is left.
    std::erase_if(expected, [&](const LinkKey& k) { return std::get<2>(k) == 0 && std::get<3>(k) == extraInput; });
    ASSERT_EQ(expected.size(), ports.inputs.size() + ports.outputs.size());

    const Bytes stored = Spliced(SaveToBytes(*root), SaveToBytes(*standIn), RetiredRecord(retired, "", 12, 9, data));
    ASSERT_FALSE(stored.empty());

    // A synth of its own, so what is found after loading can only come from the stored bytes.
    CSynth loading;
    CInstCustom* loaded = Load(loading, stored);
    ASSERT_TRUE(loaded);
    CInst* component = loaded->GetContents().GetComponents().front();
    auto* module = dynamic_cast<CInstDeprecated*>(component);
    ASSERT_TRUE(module);
    // The loaded object reports the plain module type, which is what gets saved, while the retired
    // id stays readable beside it.
    EXPECT_EQ(module->GetTypeId(), 1);
    EXPECT_EQ(module->GetRetiredTypeId(), retired);
    EXPECT_EQ(module->GetName(), CString(BodyName(retired)));
    EXPECT_EQ(module->GetX(), 12);
    EXPECT_EQ(module->GetY(), 9);
    EXPECT_EQ(LinksOf(*loaded), expected) << "the link to the input the body lacks is dropped, the others stay";

    const Bytes saved = SaveToBytes(*loaded);
    CSynth again;
    CInstCustom* reloaded = Load(again, saved);
    ASSERT_TRUE(reloaded);
    CInst* plain = reloaded->GetContents().GetComponents().front();
    EXPECT_EQ(plain->GetTypeId(), 1);
    EXPECT_FALSE(dynamic_cast<CInstDeprecated*>(plain)) << "the saved record is a plain module";
    EXPECT_EQ(plain->GetName(), CString(BodyName(retired)));
    EXPECT_EQ(LinksOf(*reloaded), expected);
    // Saving the reloaded schematic must give the same bytes, so the conversion happens once and
    // later saves change nothing.
    EXPECT_EQ(SaveToBytes(*reloaded), saved);
}

INSTANTIATE_TEST_SUITE_P(EveryRetiredId, RetiredTypeLoad, ::testing::ValuesIn(kRetiredTypeIds));

// A retired component built as the factory builds it, in a synth with the full catalogue.
class RetiredCases : public ::testing::Test {
protected:
    void SetUp() override { PrepareAuthoringFactory(); }

    // Null when the factory gives nothing or another class; each test asserts the result before
    // using it.
    CInstDeprecated* Retired(int retiredId)
    {
        return dynamic_cast<CInstDeprecated*>(Create(synth, synth.GetTopModule(), retiredId, 12, 9));
    }
    // Constructs T directly instead of asking the factory, so a test double can stand in the graph
    // under a real type id, and the caller keeps its concrete type for setting values or reading
    // triggers.
    template <class T> T* Add(int typeId, int x, int y)
    {
        auto* component = new T(typeId, &synth, synth.GetTopModule(), int16_t(x), int16_t(y));
        synth.GetTopModule()->GetContents().AddComponent(component);
        return component;
    }

    // Declared before the synth, so it is built first and destroyed last: the settings hold for
    // the synth's whole life.
    ScopedEngineSettings settings;
    CSynth synth;
};

TEST_F(RetiredCases, StoredDataIsConsumedExactlyAndAnEmptyNameKeepsTheBodysName)
{
    struct Case {
        int retired;
        CString name;
        Bytes data;
        const char* expectedName;
    };
    // The data differs in length per id: 24 bytes for 50, two INTs for 120, none for 7. The two
    // rows for 120 differ only in the stored name, showing that a non-empty one wins over the
    // body's; 7 ends with no name at all.
    const Case cases[] = {
        {50, "", Bytes(24, 0xEE), "ADSR"},
        {120, "", ArchiveBytes([](CArchive& ar) { ar << INT(0) << INT(0); }), "Dead Primitive"},
        {120, "Old", ArchiveBytes([](CArchive& ar) { ar << INT(0) << INT(0); }), "Old"},
        {7, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retired);
        CInstDeprecated* component = Retired(c.retired);
        ASSERT_TRUE(component);
        EXPECT_EQ(component->ResourceForRetiredId(50), 4501);
        Bytes stored = RetiredRecord(c.retired, c.name, 12, 9, c.data);
        stored.erase(stored.begin(), stored.begin() + 2); // the caller reads the type id
        // A marker right behind the record. If Load read four bytes too few, next would hold
        // leftover data; if it read too many, the marker would be partly or wholly gone.
        const Bytes sentinel = ArchiveBytes([](CArchive& ar) { ar << INT(0x5A5A5A5A); });
        stored.insert(stored.end(), sentinel.begin(), sentinel.end());
        INT next = 0;
        ReadArchive(stored, [&](CArchive& ar) {
            component->Load(ar, kVersion);
            ar >> next;
        });
        EXPECT_EQ(next, 0x5A5A5A5A);
        EXPECT_EQ(component->GetName(), CString(c.expectedName));
        EXPECT_EQ(component->GetX(), 12);
        EXPECT_EQ(component->GetY(), 9);
    }
}

TEST_F(RetiredCases, ThePanelOf146TakesTheAreaWidenedByItsFrameAndIsRendered)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    CInstDeprecated* module = Retired(146);
    ASSERT_TRUE(module);
    auto* area = Add<CValueInst>(54, 0, 0);
    // The width grows by 4 and the height by 2: 10 x 6 becomes the 14 x 8 expected below.
    area->area = Gdiplus::RectF(1, 2, 10, 6);
    ASSERT_TRUE(synth.GetTopModule()->AddLink(area, 0, module, 1));
    auto* panel = dynamic_cast<CInstModuleGui*>(module->FindInstanceByType(1191));
    ASSERT_TRUE(panel);
    // Comes after the link, because nothing else in the test prompts the module to read the area
    // or draw the panel.
    module->OnAttach();
    EXPECT_FLOAT_EQ(panel->GetPlacement().Width, 14.0f);
    EXPECT_FLOAT_EQ(panel->GetPlacement().Height, 8.0f);
    ASSERT_NE(panel->GetCachedBitmap(), nullptr);
    // 14 grid squares of 8 pixels plus one closing pixel make 113.
    EXPECT_EQ(panel->GetCachedBitmap()->GetWidth(), 14u * 8u + 1u);
}

TEST_F(RetiredCases, TheFftOf178GetsOneTriggerOnInput2WhenAttached)
{
    CInstDeprecated* module = Retired(178);
    ASSERT_TRUE(module);
    auto* source = Add<CValueInst>(1195, 0, 0);
    source->floats = std::vector<float>{1, 2, 3, 4};
    auto* probe = Add<CProbeInst>(1195, 30, 0);
    ASSERT_TRUE(synth.GetTopModule()->AddLink(source, 0, module, 0));
    ASSERT_TRUE(synth.GetTopModule()->AddLink(module, 0, probe, 0));
    // The test sends no trigger itself, so the one the probe records must stem from attaching.
    // Both links have to exist by then, or the source would not be read and the probe would hear
    // nothing.
    module->OnAttach();
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(probe->triggers[0].input, 0);
    const std::vector<float>* result = PullFloatArray(probe, 0);
    ASSERT_TRUE(result);
    // (1 + 2 + 3 + 4) / 4 = 2.5.
    EXPECT_FLOAT_EQ((*result)[0], 2.5f) << "bin 0 is the mean";
}

TEST_F(RetiredCases, AWrappingBodyGivesItsSuccessorsValues)
{
    // 640: Int Add.
    CInstDeprecated* add = Retired(640);
    ASSERT_TRUE(add);
    auto* a = Add<CValueInst>(29, 0, 0);
    auto* b = Add<CValueInst>(29, 0, 4);
    a->intValue = 2;
    b->intValue = 3;
    auto* sum = Add<CProbeInst>(29, 30, 0);
    ASSERT_TRUE(synth.GetTopModule()->AddLink(a, 0, add, 0));
    ASSERT_TRUE(synth.GetTopModule()->AddLink(b, 0, add, 1));
    ASSERT_TRUE(synth.GetTopModule()->AddLink(add, 0, sum, 0));
    // The pull goes from the probe through the wrapping module to both sources, 2 + 3, with no
    // trigger or attach needed.
    EXPECT_EQ(PullInt(sum, 0), 5);

    // 479: the FFT, against a bare 1195 on the same 64-point sine.
    std::vector<float> sine(64);
    // Three whole periods over the 64 points.
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = float(std::sin(2.0 * M_PI * 3.0 * double(i) / 64.0));
    CInstDeprecated* wrapped = Retired(479);
    CInst* bare = Create(synth, synth.GetTopModule(), 1195, 40, 20);
    ASSERT_TRUE(wrapped && bare);
    auto* signal = Add<CValueInst>(1195, 0, 20);
    signal->floats = sine;
    auto* wrappedOut = Add<CProbeInst>(1195, 30, 20);
    auto* bareOut = Add<CProbeInst>(1195, 30, 30);
    // Both take outputs 0 and 1 of the same source, so a difference in the results can only come
    // from the wrapping. The cast gives the braced list a single element type.
    for (CInst* fft : {static_cast<CInst*>(wrapped), bare}) {
        ASSERT_TRUE(synth.GetTopModule()->AddLink(signal, 0, fft, 0));
        ASSERT_TRUE(synth.GetTopModule()->AddLink(signal, 1, fft, 1));
    }
    ASSERT_TRUE(synth.GetTopModule()->AddLink(wrapped, 0, wrappedOut, 0));
    ASSERT_TRUE(synth.GetTopModule()->AddLink(bare, 0, bareOut, 0));
    // Neither module is attached in this test, so each is triggered by hand on input 2, with a
    // call id of its own.
    wrapped->L2R_TriggerId(synth.NextCallId(), 2);
    bare->L2R_TriggerId(synth.NextCallId(), 2);
    const std::vector<float>* fromWrapped = PullFloatArray(wrappedOut, 0);
    const std::vector<float>* fromBare = PullFloatArray(bareOut, 0);
    ASSERT_TRUE(fromWrapped && fromBare);
    ASSERT_EQ(fromWrapped->size(), 64u);
    ASSERT_EQ(fromBare->size(), 64u);
    // Compares bit for bit, without a tolerance. The sizes are asserted first because this reads
    // 64 floats from both arrays.
    EXPECT_EQ(std::memcmp(fromWrapped->data(), fromBare->data(), 64 * sizeof(float)), 0);
}

} // namespace
