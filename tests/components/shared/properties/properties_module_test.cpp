// The properties relink record with a properties module built in code: a module whose
// boundaries become property proxies bound to the record, the capture of its panels and
// of its "Properties" target order, the restore onto a new module, and the values and
// triggers that pass between the module and its owner.
#include "catalogue/types/ConnectorType.h"
#include "components/shared/properties/CInstAllInProp.h"
#include "components/shared/properties/CInstAllOutProp.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests a properties relink record against a live module. Build wires a module whose four inputs
// feed one reader and whose output takes the reader's trigger; the record, constructed with that
// module or handed it by SetModule, swaps the boundaries for proxies that take their values from
// the owner. Edit and ExpectEdited share the kEdited table, so a layout captured from one module
// can be checked on the next. The owner reads an edit back through the record while
// PropertyChanged runs, so a test that wants the edited value must set the owner's relink pointer
// before it triggers.
constexpr int kOwnerType = 980;
constexpr int kReaderType = 981;
// Given to the record at construction and expected back as the argument of PropertyChanged, which
// shows that the record carried it through.
constexpr int kOwnerArgument = 7;
// Equals the number of inputs defined for kReaderType. Build links module input i to reader input
// i, so the two have to change together.
constexpr int kInputCount = 4;

// Answers a value and property strings, and records the edits that come back.
class COwnerInst : public CInst {
public:
    using CInst::CInst;
    float R2L_GetFloat(CallId, int16_t) override { return value; }
    int R2L_GetInt(CallId, int16_t) override { return 3; }
    bool R2L_GetBoolean(CallId, int16_t) override { return true; }
    CString R2L_GetString(CallId, int16_t index) override
    {
        // Puts the asked index into the text, so a test can tell from "property 3" that index 3
        // arrived here.
        return index == 0 ? CString("value") : CString("property ") + CString(std::to_string(index).c_str());
    }
    // Reads the edited value back from the module, as property controls do.
    void PropertyChanged(CallId id, uint8_t argument) override
    {
        // With no record set, -1 and an empty text are noted; the panel control answers 0.75, so
        // the two cases can't be confused.
        changes.push_back({id, argument, relink ? relink->ReadModuleFloat(id) : -1.0f,
                           relink ? relink->ReadModuleString(id) : CString()});
    }

    struct Change {
        CallId id;
        uint8_t argument;
        float edited;
        CString editedText;
    };
    // Not owned. It is set by the test whose record should be read during PropertyChanged.
    CPropertiesRelink* relink = nullptr;
    // Differs from the panel control's 0.75, so a value read in a test shows which side gave it.
    // Float stores both numbers exactly, so they can be compared with EXPECT_EQ.
    float value = 0.25f;
    std::vector<Change> changes;
};

// Gives RegisterCreate a plain function with int coordinates; the casts narrow x and y to the
// int16_t that the constructors take.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

// A panel layout the fixture gives the panels of a module, different from the defaults.
struct PanelSettings {
    float x, y;
    float faceWidth, faceHeight;
    float areaWidth, areaHeight;
    uint8_t anchors;
    bool explicitArea;
};
// Row k belongs to panel k of a built module, so a third panel in Build needs a third row here.
// The two rows differ in every field, so layouts restored in the wrong order fail the check. The
// anchors 5 and 10 are binary 0101 and 1010 and share no bit.
const PanelSettings kEdited[] = {
    {2, 3, 20, 10, 6, 4, 5, false},
    {7, 1, 24, 12, 5, 3, 10, true},
};
const Gdiplus::RectF kMargins(1, 2, 3, 4);
constexpr int16_t kEditedOrder = 5;

// The control on the properties panel: it reads what the module inputs give, and its edit
// (a trigger out of output 0, which module output 0 takes) has the value it holds.
class CPanelControl : public CProbeInst {
public:
    using CProbeInst::CProbeInst;
    float R2L_GetFloat(CallId, int16_t) override { return 0.75f; }
    CString R2L_GetString(CallId, int16_t) override { return "0.75"; }
};

// A properties module: module inputs 0 to 3 linked to a reader inside, whose trigger output
// feeds module output 0; a View Wireless In "Properties" with two properties panels.
struct PropertiesModule {
    CInstCustom* module = nullptr;
    CPanelControl* reader = nullptr;
    CInstWirelessIn* properties = nullptr;
    // Kept in creation order, which is also the order CollectGuiItems is expected to give, so one
    // index selects a panel, its captured entry and its kEdited row.
    std::vector<CInstModuleGui*> panels;
};

class PropertiesModuleTest : public ::testing::Test {
protected:
    // The types are entered in the catalogue first, because the owner made at the end is created
    // from one of them.
    PropertiesModuleTest()
    {
        TestCatalogue& catalogue = bench.Catalogue();
        catalogue.Define(kOwnerType, {}, {ctFloat});
        catalogue.Register<COwnerInst>(kOwnerType);
        // Input 0 is a float and inputs 1 to 3 are strings, which decides whether a test pulls a
        // number or a text through each module input.
        catalogue.Define(kReaderType, {ctFloat, ctString, ctString, ctString}, {ctFloat});
        catalogue.Register<CPanelControl>(kReaderType);
        catalogue.Define(CInstWirelessOut::kTypeId, {ctTemplate}, {});
        catalogue.RegisterCreate(CInstWirelessOut::kTypeId, &CreateAs<CInstWirelessOut>);
        catalogue.Define(402, {}, {ctTemplate});
        catalogue.RegisterCreate(402, &CreateAs<CInstWirelessIn>);
        owner = bench.Create<COwnerInst>(kOwnerType);
        // Module input 1 answers with this name.
        owner->SetName("Cutoff");
    }

    // Owned by the caller until a record takes it.
    PropertiesModule Build()
    {
        PropertiesModule built;
        // The parent is null, so no enclosing module takes it over; whoever holds it at the end
        // has to delete it.
        built.module = new CInstCustom(1, &bench.Synth(), nullptr, 0, 0);
        built.reader = bench.Create<CPanelControl>(kReaderType, built.module, 20, 0);
        // Boundary i sits at y 10 * i, so the four run 0, 10, 20, 30, and each feeds the reader
        // input of the same number.
        for (int i = 0; i < kInputCount; ++i)
            Connect(bench.In(built.module, 138, 0, 10 * i), 0, built.reader, i);
        // The way out for an edit: a trigger from the reader's output leaves here and, once a
        // record is bound, ends in the owner's PropertyChanged.
        Connect(built.reader, 0, bench.Out(built.module, 139, 40, 0), 0);
        built.properties = bench.Create<CInstWirelessIn>(402, built.module, 0, 60);
        built.properties->SetName("Properties");
        // The catalogue defines this output as ctTemplate, so it is given the View type before the
        // panels are linked to it.
        built.properties->GetOutput(0)->SetType(ctView);
        for (int k = 0; k < 2; ++k) {
            auto* panel =
                bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, built.module, 10, 60);
            // Both panels hang on the one wireless output, which is why a capture has two layout
            // entries but only one target order.
            Connect(built.properties, 0, panel, 0);
            built.panels.push_back(panel);
        }
        return built;
    }

    // Changes the panels and the wireless input through their own setters. The record is not told;
    // it picks the changes up when the module is given back or replaced.
    static void Edit(const PropertiesModule& built)
    {
        for (size_t k = 0; k < built.panels.size(); ++k) {
            CInstModuleGui* panel = built.panels[k];
            const PanelSettings& edit = kEdited[k];
            panel->SetViewPosition(Gdiplus::PointF(edit.x, edit.y));
            panel->SetFaceSize(edit.faceWidth, edit.faceHeight);
            // Both areas start at (1, 1), so only the width and height tell the panels apart.
            panel->SetPlacement(Gdiplus::RectF(1, 1, edit.areaWidth, edit.areaHeight));
            panel->Anchors().SetBits(edit.anchors);
            // A null pointer means no explicit area, and GetAnchorMargins then gives null too,
            // which ExpectEdited relies on.
            panel->SetAnchorMargins(edit.explicitArea ? &kMargins : nullptr);
        }
        built.properties->SetOrderKey(kEditedOrder);
    }

    // Compares panel k with row k and prints k on a failure. Exact float comparison works because
    // the table holds small whole numbers.
    static void ExpectEdited(const PropertiesModule& built)
    {
        for (size_t k = 0; k < built.panels.size(); ++k) {
            CInstModuleGui* panel = built.panels[k];
            const PanelSettings& edit = kEdited[k];
            EXPECT_EQ(panel->GetViewPosition().X, edit.x) << k;
            EXPECT_EQ(panel->GetViewPosition().Y, edit.y) << k;
            EXPECT_EQ(panel->GetWidth(), edit.faceWidth) << k;
            EXPECT_EQ(panel->GetPlacement().Width, edit.areaWidth) << k;
            EXPECT_EQ(panel->GetPlacement().Height, edit.areaHeight) << k;
            EXPECT_EQ(panel->Anchors().GetBits(), edit.anchors) << k;
            EXPECT_EQ(panel->GetAnchorMargins() != nullptr, edit.explicitArea) << k;
        }
        EXPECT_EQ(built.properties->GetOrderKey(), kEditedOrder);
    }

    // The record takes a module, its layout is edited, and the record gives it back.
    void CaptureEditedModule(CPropertiesRelink& relink)
    {
        PropertiesModule first = Build();
        relink.SetModule(first.module);
        Edit(first);
        // Giving the module back is what captures the edits, so it has to come after Edit;
        // released earlier, the record would keep the unedited layout.
        relink.SetModule(nullptr);
        // The record no longer owns the module at this point, so it is deleted here, while the
        // captured layout stays in the record.
        delete first.module;
    }

    // As a fixture member it outlives the records, which are locals of the test bodies and point
    // to the owner made on this bench.
    ModuleBench bench;
    COwnerInst* owner = nullptr;
};

// Each call has to get by with a null module: reads give 0, an empty text and a null colour, and
// the owner hears of nothing.
TEST_F(PropertiesModuleTest, WithoutAModuleTheRecordAsksNothing)
{
    CPropertiesRelink relink(owner, nullptr, kOwnerArgument);
    relink.TriggerModule(1, 0);
    relink.SaveLayoutAndRelink();
    relink.RelinkAndRestoreLayout();
    relink.BindBoundaries();
    EXPECT_TRUE(relink.CollectGuiItems().empty());
    EXPECT_FALSE(relink.HoldsCapture());
    EXPECT_EQ(relink.ReadModuleFloat(1), 0.0f);
    EXPECT_EQ(relink.ReadModuleString(1), CString());
    EXPECT_EQ(relink.ReadModuleColour(1), nullptr);
    EXPECT_TRUE(owner->changes.empty());
}

TEST_F(PropertiesModuleTest, EveryBoundaryBecomesAProxyKeepingLinksTypeAndIndex)
{
    PropertiesModule built = Build();
    // Noted before the record exists, because its constructor already replaces the boundaries. The
    // module's outer connectors must be the same objects afterwards, or links made to the module
    // from outside would point at connectors that are gone.
    std::vector<int> types;
    std::vector<CConnectorIn*> ports;
    for (int i = 0; i < kInputCount; ++i) {
        types.push_back(built.module->GetModuleInput(i)->GetOutput(0)->GetType());
        ports.push_back(built.module->GetInputConnector(int16_t(i)));
    }
    CPropertiesRelink relink(owner, built.module, kOwnerArgument);

    ASSERT_EQ(built.module->GetModuleInputCount(), kInputCount);
    for (int i = 0; i < kInputCount; ++i) {
        auto* proxy = dynamic_cast<CInstAllInProp*>(built.module->GetModuleInput(i));
        ASSERT_NE(proxy, nullptr) << i;
        EXPECT_TRUE(proxy->IsPropertyVariant());
        EXPECT_EQ(proxy->GetRelink(), &relink);
        EXPECT_EQ(proxy->GetInIndex(), i);
        EXPECT_EQ(proxy->GetOutput(0)->GetType(), types[i]) << i;
        EXPECT_EQ(built.module->GetInputConnector(int16_t(i)), ports[i]) << i;
        // One link, ending at the same reader input, shows that the old boundary's link moved to
        // the proxy and was neither lost nor doubled.
        ASSERT_EQ(proxy->GetOutput(0)->GetLinkCount(), 1) << i;
        EXPECT_EQ(proxy->GetOutput(0)->GetLink(0)->GetEnd(), built.reader->GetInput(i)) << i;
        EXPECT_TRUE(built.module->GetContents().ContainsComponent(proxy));
    }
    ASSERT_EQ(built.module->GetModuleOutputCount(), 1);
    auto* out = dynamic_cast<CInstAllOutProp*>(built.module->GetModuleOutput(0));
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->IsPropertyVariant());
    EXPECT_EQ(out->GetInput(0)->GetLink(0)->GetStart(), built.reader->GetOutput(0));
    // Only the proxies, the reader, the wireless input and the panels are left inside.
    EXPECT_EQ(built.module->GetContents().GetComponents().size(), size_t(kInputCount + 1 + 1 + 1 + 2));

    // Binding again finds proxies and changes nothing.
    relink.BindBoundaries();
    EXPECT_EQ(built.module->GetModuleInput(0)->GetOutput(0)->GetLinkCount(), 1);
}

TEST_F(PropertiesModuleTest, ProxiesAnswerTheOwnerAndTheOutputTellsIt)
{
    PropertiesModule built = Build();
    CPropertiesRelink relink(owner, built.module, kOwnerArgument);
    // The pull goes from reader input 0 over its link to the proxy and ends in
    // COwnerInst::R2L_GetFloat.
    EXPECT_EQ(PullFloat(built.reader, 0), 0.25f);
    // Input 0 feeds a Float input, so its text is asked of the proxy itself.
    EXPECT_EQ(built.module->GetModuleInput(0)->R2L_GetString(1, 0), CString("value"));
    struct Case {
        int input;
        CString text;
    };
    // Input 1 answers with the owner's name and not with a property string, while input 3 reaches
    // COwnerInst::R2L_GetString with index 3.
    const Case cases[] = {{1, "Cutoff"}, {2, ""}, {3, "property 3"}};
    for (const Case& c : cases)
        EXPECT_EQ(PullString(built.reader, c.input), c.text) << c.input;

    owner->relink = &relink;
    // The trigger leaves through the output proxy and arrives as one PropertyChanged with the same
    // call id. The owner then reads back the control's 0.75, not its own 0.25.
    const CallId id = Trigger(built.reader, 0);
    ASSERT_EQ(owner->changes.size(), 1u);
    EXPECT_EQ(owner->changes[0].argument, kOwnerArgument);
    EXPECT_EQ(owner->changes[0].id, id);
    EXPECT_EQ(owner->changes[0].edited, 0.75f);
    EXPECT_EQ(owner->changes[0].editedText, CString("0.75"));
}

TEST_F(PropertiesModuleTest, ATriggerIntoTheModuleReachesItsInside)
{
    PropertiesModule built = Build();
    CPropertiesRelink relink(owner, built.module, kOwnerArgument);
    // Building and binding may have triggered the reader already, so the list is emptied to count
    // only what TriggerModule sends.
    built.reader->triggers.clear();
    // The second argument is the module input; input 1 is linked to reader input 1, where the
    // trigger has to show up.
    relink.TriggerModule(42, 1);
    ASSERT_EQ(built.reader->triggers.size(), 1u);
    EXPECT_EQ(built.reader->triggers[0].input, 1);
}

TEST_F(PropertiesModuleTest, TheLayoutAndOrderAreCapturedOnBindingAndOnGivingTheModuleBack)
{
    PropertiesModule built = Build();
    CPropertiesRelink relink(owner, built.module, kOwnerArgument);
    // These counts come from binding alone, before any edit: two panels and one wireless input.
    ASSERT_EQ(relink.GetLayoutCount(), 2);
    ASSERT_EQ(relink.GetTargetOrderCount(), 1);
    EXPECT_EQ(relink.CollectGuiItems(), built.panels);

    Edit(built);
    relink.SetModule(nullptr);
    // Ownership is back with the test, and the unique_ptr frees the module even if an ASSERT below
    // returns early.
    std::unique_ptr<CInstCustom> given(built.module);
    EXPECT_EQ(relink.GetModule(), nullptr);
    ASSERT_EQ(relink.GetLayoutCount(), 2);
    // Entry 1 holds row 1 of kEdited: x 7, face width 24 and anchors 10, binary 1010, whose bit 3
    // appears as edges[3].
    EXPECT_EQ(relink.GetLayout()[1].x, 7.0f);
    EXPECT_EQ(relink.GetLayout()[1].width, 24);
    EXPECT_EQ(relink.GetLayout()[1].edges[3], 1);
    EXPECT_TRUE(relink.GetLayout()[1].hasExplicitArea);
    EXPECT_EQ(relink.GetTargetOrder(), std::vector<int16_t>{kEditedOrder});
    // The module given back no longer answers for the record.
    EXPECT_EQ(PullFloat(built.reader, 0), 0.0f);
    Trigger(built.reader, 0);
    EXPECT_TRUE(owner->changes.empty());
}

TEST_F(PropertiesModuleTest, ANewModuleGetsTheCapturedLayoutBack)
{
    CPropertiesRelink relink(owner, nullptr, kOwnerArgument);
    // The module edited here is deleted before the second one is built, so what the second gets
    // can only come from the record.
    CaptureEditedModule(relink);
    PropertiesModule second = Build();
    relink.SetModule(second.module);
    ExpectEdited(second);
    // ExpectEdited looks only at whether margins are present; this checks that their content came
    // along too.
    EXPECT_EQ(second.panels[1]->GetAnchorMargins()->Width, kMargins.Width);
    EXPECT_EQ(PullFloat(second.reader, 0), 0.25f);
}

TEST_F(PropertiesModuleTest, AnOldCaptureLeavesWhatItLacksAsTheModuleHasIt)
{
    // A version-54 record: positions and sizes only.
    CPropertiesRelink relink(owner, nullptr, kOwnerArgument);
    CaptureEditedModule(relink);
    // No count goes in front of the entries, so the two written here must match the number the old
    // form implies for the owner's type.
    std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) {
        for (const PanelLayoutEntry& entry : relink.GetLayout())
            ar << entry.x << entry.y << INT(entry.width) << INT(entry.height);
    });
    CPropertiesRelink old(owner, nullptr, kOwnerArgument);
    ReadArchive(bytes, [&](CArchive& ar) { old.Load(ar, 54); });

    PropertiesModule second = Build();
    // Noted before the restore: the old capture has neither area size nor anchors, so these must
    // stay as the module has them while the position comes from the capture.
    const Gdiplus::RectF placement = second.panels[0]->GetPlacement();
    const uint8_t anchors = second.panels[0]->Anchors().GetBits();
    old.SetModule(second.module);
    EXPECT_EQ(second.panels[0]->GetViewPosition().X, kEdited[0].x);
    EXPECT_EQ(second.panels[0]->GetPlacement().Width, placement.Width);
    EXPECT_EQ(second.panels[0]->Anchors().GetBits(), anchors);
}

TEST_F(PropertiesModuleTest, AModuleHandedOverAnotherReplacesIt)
{
    PropertiesModule first = Build();
    CPropertiesRelink relink(owner, first.module, kOwnerArgument);
    Edit(first);
    // Built after the edit, so it still has the default layout until the record takes it.
    PropertiesModule second = Build();
    relink.SetModule(second.module); // the first is deleted, its layout carried over
    // The pointers in first are dangling from here on, so only second may be looked at.
    EXPECT_EQ(relink.GetModule(), second.module);
    ExpectEdited(second);
}

} // namespace
