// Property controls build their properties modules while their module shows its
// properties panel, and delete them when the front panel shows again unless a module is
// kept. The modules come from the built-in body of each control's class through the
// resource loader, with the whole build's component classes behind them: the value each
// body shows, the layout stored with the control landing on its panels and saved again,
// and a press on a body's control opening the typing window, the colour dialog or the
// drop list whose answer becomes the control's value.
#include "base/COptions.h"
#include "base/ModulePath.h"
#include "components/gui/colour/CInstColour.h"
#include "components/gui/colour/ColourStateData.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstButtonTrigger.h"
#include "components/gui/controls/CInstIndexSelector.h"
#include "components/gui/controls/CInstProperty.h"
#include "components/shared/properties/CInstAllInProp.h"
#include "components/shared/properties/CInstAllOutProp.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/ModuleStatistics.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/gui/GuiTestSupport.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "platform/window/CMenu.h"
#include "tests/components/gui/controls/EditWindowFakes.h"
#include "tests/components/gui/controls/PropertiesBench.h"
#include "tests/ruby/component/PanelWindowFakes.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kButton = 9401;

CInstCustom* ModuleOf(CInst* control)
{
    CPropertiesRelink* relink = control->GetPropertyPrefab();
    return relink ? relink->GetModule() : nullptr;
}

class PropertiesModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetOptions().animateModules = false;
        UseBuildClasses(bench.Catalogue());
        bench.Catalogue().Define(kButton, {}, {ctTrigger});
        module = bench.MakeModule();
        front = bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
        properties = bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module);
    }
    // The properties panel shown in a stand-in window at 8 pixels a grid unit; its view
    // goes on through a "Properties" wireless output to the panels of the properties
    // modules, as a module's properties panel does.
    void ShowPanelIn(ISchematicControlParent& window)
    {
        constexpr int kWindowPanel = 9408;
        bench.Catalogue().Define(kWindowPanel, {}, {ctView});
        auto* source = bench.Make<CPanelSource>(kWindowPanel, module);
        source->window = &window;
        source->scale = 8;
        Connect(source, 0, properties, 0);
        CInst* out = bench.Create(CInstWirelessOut::kTypeId, module);
        ASSERT_NE(out, nullptr);
        out->SetName("Properties");
        out->SetInputType(0, ctView);
        Connect(properties, 0, out, 0);
    }
    template <class T> T* Flagged(int typeId, CInstCustom* in = nullptr)
    {
        auto* control = bench.Make<CFlagged<T>>(typeId, in ? in : module);
        control->TurnOn();
        return control;
    }
    CInstIndexSelector* FlaggedSelector()
    {
        auto* selector = bench.Make<CInstIndexSelector>(kSelector, module);
        TurnOnSelector(*selector);
        return selector;
    }

    BuildClasses classes;
    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
    CInstModuleGui* front = nullptr;
    CInstModuleGui* properties = nullptr;
};

TEST_F(PropertiesModuleTest, ThePropertiesPanelBuildsOneModulePerFlaggedControlFromItsClassesBody)
{
    CInstCustom* inner = bench.MakeModule(module);
    const struct {
        const char* what;
        CInst* control;
        const char* body;
    } controls[] = {
        {"Float edit", Flagged<CInstAllEdit>(kFloatEdit), "EditControl"},
        {"Boolean edit", Flagged<CInstAllEdit>(kBooleanEdit), "CheckBox"},
        {"colour", Flagged<CInstColour>(kColour), "ColourControl"},
        {"button", Flagged<CInstButtonTrigger>(kPushButton), "PushButton"},
        {"index selector", FlaggedSelector(), "Drop List"},
        {"Float edit in a sub-module", Flagged<CInstAllEdit>(kFloatEdit, inner), "EditControl"},
    };
    auto* off = bench.Make<CInstButtonTrigger>(kPushButton, module);

    bench.Synth().SetLoading(true); // a load's list of new components must not see them
    module->ShowPropertiesPanel();
    bench.Synth().SetLoading(false);

    ASSERT_TRUE(module->IsPropertiesGuiShown());
    EXPECT_EQ(off->GetRelink(), nullptr);
    const auto& fresh = bench.Synth().GetNewInstances();
    for (const auto& c : controls) {
        SCOPED_TRACE(c.what);
        CInstCustom* built = ModuleOf(c.control);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetName(), CString(c.body));
        EXPECT_EQ(built->GetModuleNumber(), 0);
        EXPECT_EQ(built->GetParent(), nullptr);
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), built), 0);
        EXPECT_TRUE(std::none_of(fresh.begin(), fresh.end(),
                                 [&](CInst* component) { return component->GetParent() == built; }));
    }

    // Each properties module counts as a prefab module, and the modules around the
    // controls (the module and its sub-module) as plain ones.
    ModuleStatistics statistics;
    bench.Synth().GatherStatistics(statistics, true, true, false, false);
    EXPECT_EQ(statistics.prefabModules, int32_t(std::size(controls)));
    EXPECT_EQ(statistics.modules, 2);
    EXPECT_GT(statistics.prefabPrimitives, 0);

    // Building again keeps what is there.
    CInstCustom* before = ModuleOf(controls[0].control);
    module->CallEditHookRecursive();
    EXPECT_EQ(ModuleOf(controls[0].control), before);
}

TEST_F(PropertiesModuleTest, TheFrontPanelDeletesTheModulesButAKeptOneAndTheRelinksStay)
{
    auto* dropped = Flagged<CInstAllEdit>(kFloatEdit);
    auto* kept = Flagged<CInstButtonTrigger>(kPushButton);
    module->ShowPropertiesPanel();
    kept->KeepPropertyModule();
    CInstCustom* keptModule = ModuleOf(kept);
    ASSERT_NE(keptModule, nullptr);

    module->ShowFrontPanel();
    ASSERT_EQ(module->GetCurrentGui(), front);
    ASSERT_NE(dropped->GetRelink(), nullptr);
    EXPECT_EQ(ModuleOf(dropped), nullptr);
    EXPECT_EQ(ModuleOf(kept), keptModule);

    module->ShowPropertiesPanel();
    EXPECT_NE(ModuleOf(dropped), nullptr);
    EXPECT_EQ(ModuleOf(kept), keptModule);
}

TEST_F(PropertiesModuleTest, AModuleLoadedShowingItsPropertiesPanelBuildsTheModules)
{
    Flagged<CInstButtonTrigger>(kPushButton);
    module->ShowPropertiesPanel();

    auto* copy = dynamic_cast<CInstCustom*>(module->Clone(bench.Top())); // through save and load
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsPropertiesGuiShown());
    auto* button = dynamic_cast<CInstButtonTrigger*>(copy->GetContents().GetComponents().back());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(ModuleOf(button), nullptr);
    EXPECT_EQ(ModuleOf(button)->GetName(), CString("PushButton"));
}

// The edit box of "EditControl" holds the owner's value as text, whatever the edit's type.
TEST_F(PropertiesModuleTest, TheEditControlsBoxShowsTheOwnersValuePrintedAsTheEditPrintsIt)
{
    const struct {
        int type;
        const char* typed;
        const char* shown;
    } cases[] = {
        {kFloatEdit, "2.5", "2.5"}, {kFloatEdit, "1/3", "0.333333"}, {kFloatEdit, "1e7", "1e+007"},
        {kIntEdit, "-7", "-7"},     {kStringEdit, "a, b", "a, b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.typed);
        auto* edit = Flagged<CInstAllEdit>(c.type);
        edit->SetEditText(c.typed);
        edit->CommitEditText();
        module->ShowPropertiesPanel();
        CPropertiesRelink* relink = edit->GetRelink();
        ASSERT_NE(ModuleOf(edit), nullptr);
        EXPECT_EQ(relink->ReadOwnerString(edit->NextTriggerId(), 0), CString(c.shown));
        edit->ResendPropertyValue();
        EXPECT_EQ(relink->ReadModuleString(edit->NextTriggerId()), CString(c.shown));
        module->ShowFrontPanel();
    }
}

// A layout entry as files of versions 55 to 156 keep it: view position, face size and
// area size, no edge flags.
struct StoredEntry {
    float x, y;
    INT width, height;
    float areaWidth, areaHeight;
};

// Records of versions 54 to 60 keep no counts: the button's holds one layout entry and one
// order, every other control's two, and each entry lands on its body's panel of that place.
TEST_F(PropertiesModuleTest, AVersion60RecordsLayoutLandsOnTheBodysPanels)
{
    // Faces wide enough that the areas fit as stored wherever the body places them.
    const StoredEntry entries[] = {{1, 2, 24, 8, 6, 2}, {12, 0.5f, 30, 10, 10, 4}};
    const struct {
        const char* what;
        int type;
        size_t count;
        std::function<void(CArchive&)> before, after; // the control's own fields around the record
    } cases[] = {
        {"Float edit", kFloatEdit, 2, [](CArchive& ar) { ar << 4.0f; }, [](CArchive& ar) { ar << 2.5f; }},
        {"button", kPushButton, 1, [](CArchive&) {}, [](CArchive&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order the body's "Properties" inputs have of their own, stored as such.
        CInst* fresh = CreateInstanceOfType(module, c.type, &bench.Synth(), 0, 0);
        module->GetContents().AddComponent(fresh);
        LoadBody(*fresh, ArchiveBytes([&](CArchive& ar) {
                     c.before(ar);
                     ar << BYTE(1) << BYTE(0); // the flag, no relink
                     c.after(ar);
                 }),
                 60);
        module->ShowPropertiesPanel();
        ASSERT_NE(fresh->GetPropertyPrefab(), nullptr);
        const std::vector<int16_t> order = fresh->GetPropertyPrefab()->GetTargetOrder();
        ASSERT_EQ(order.size(), c.count);
        module->ShowFrontPanel();

        CInst* control = CreateInstanceOfType(module, c.type, &bench.Synth(), 0, 0);
        module->GetContents().AddComponent(control);
        const std::vector<BYTE> stored = ArchiveBytes([&](CArchive& ar) {
            c.before(ar);
            ar << BYTE(1) << BYTE(1);
            for (size_t k = 0; k < c.count; ++k)
                ar << entries[k].x << entries[k].y << entries[k].width << entries[k].height << entries[k].areaWidth
                   << entries[k].areaHeight;
            for (int16_t position : order)
                ar << SHORT(position);
            c.after(ar);
        });
        LoadBody(*control, stored, 60);
        CPropertiesRelink* relink = control->GetPropertyPrefab();
        ASSERT_NE(relink, nullptr);
        EXPECT_EQ(relink->GetLayoutCount(), int(c.count));
        EXPECT_EQ(relink->GetTargetOrder(), order);

        module->ShowPropertiesPanel();
        const std::vector<CInstModuleGui*> panels = relink->CollectGuiItems();
        ASSERT_EQ(panels.size(), c.count);
        for (size_t k = 0; k < c.count; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(panels[k]->GetViewPosition().X, entries[k].x);
            EXPECT_EQ(panels[k]->GetViewPosition().Y, entries[k].y);
            EXPECT_EQ(panels[k]->GetWidth(), float(entries[k].width));
            EXPECT_EQ(panels[k]->GetHeight(), float(entries[k].height));
            EXPECT_EQ(panels[k]->GetPlacement().Width, entries[k].areaWidth);
        }
        module->ShowFrontPanel();
        // The capture taken at the switch keeps them, now with counts.
        ASSERT_EQ(relink->GetLayoutCount(), int(c.count));
        EXPECT_EQ(relink->GetLayout().back().x, entries[c.count - 1].x);
        EXPECT_EQ(relink->GetTargetOrder(), order);
    }
}

// The schematic as the editor's save writes it, and a module read back from those bytes
// into the same engine.
std::vector<BYTE> EditorSave(CInstCustom& module)
{
    return ArchiveBytes([&](CArchive& ar) { WriteCommonBody(ar, module); });
}

CInstCustom* LoadSaved(ModuleBench& bench, const std::vector<BYTE>& bytes)
{
    auto* loaded = new CInstCustom(1, &bench.Synth(), bench.Top(), 0, 0);
    bench.Top()->GetContents().AddComponent(loaded);
    ReadArchive(bytes, [&](CArchive& ar) {
        INT bitmaps = -1;
        SHORT typeId = 0;
        ar >> bitmaps >> typeId;
        ASSERT_EQ(bitmaps, 0);
        ASSERT_EQ(typeId, 1);
        loaded->Load(ar, int16_t(GetSchematicFileVersion()));
    });
    return loaded;
}

TEST_F(PropertiesModuleTest, APanelMovedStaysWhereItWasLeftAndTheSchematicSavesAgainByteForByte)
{
    auto* edit = Flagged<CInstAllEdit>(kFloatEdit);
    Flagged<CInstButtonTrigger>(kPushButton);
    auto* selector = FlaggedSelector();
    // Where the control's own panel (its body's last) is; nowhere without one.
    const auto at = [](CInst* control) {
        const std::vector<CInstModuleGui*> panels = control->GetPropertyPrefab()->CollectGuiItems();
        return panels.empty() ? Gdiplus::PointF(-1, -1) : panels.back()->GetViewPosition();
    };
    module->ShowPropertiesPanel();
    const Gdiplus::PointF moved(3.5f, 6.0f);
    ASSERT_EQ(edit->GetRelink()->CollectGuiItems().size(), 2u);
    edit->GetRelink()->CollectGuiItems().back()->SetViewPosition(moved);
    module->ShowFrontPanel();
    module->ShowPropertiesPanel();
    EXPECT_EQ(at(edit).X, moved.X);
    EXPECT_EQ(at(edit).Y, moved.Y);
    EXPECT_NE(at(selector).X, moved.X); // the others' stay theirs

    // Saved while the properties panel shows, and again after it was left.
    for (bool propertiesShown : {true, false}) {
        SCOPED_TRACE(propertiesShown);
        if (!propertiesShown)
            module->ShowFrontPanel();
        const std::vector<BYTE> saved = EditorSave(*module);
        CInstCustom* loaded = LoadSaved(bench, saved);
        EXPECT_EQ(loaded->IsPropertiesGuiShown(), propertiesShown);
        EXPECT_EQ(EditorSave(*loaded), saved);
        if (!propertiesShown)
            loaded->ShowPropertiesPanel();
        auto* copy = dynamic_cast<CInstAllEdit*>(loaded->GetContents().GetComponents()[2]);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(ModuleOf(copy), nullptr);
        EXPECT_EQ(at(copy).X, moved.X);
        EXPECT_EQ(at(copy).Y, moved.Y);
    }
}

// A left press on a panel of a properties module, in grid units of the panel.
void PressPanel(CInstModuleGui& panel, float gx, float gy)
{
    CMouseEvent event;
    event.kind = mouseLDown;
    event.x = gx;
    event.y = gy;
    panel.GetOutputConnector(0)->L2R_Mouse(panel.NextTriggerId(), &event);
}

// Every trigger that reaches it, with its call id.
class CIdLog : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override { calls.push_back({id, input}); }
    std::vector<std::pair<CallId, int>> calls;
};

// A press on the colour's swatch opens the colour dialog on the owner's colour; the colour
// confirmed there becomes the owner's, which fires its output once. A cancel changes nothing.
TEST_F(PropertiesModuleTest, APressOnTheSwatchOpensTheColourDialogAndTheChoiceBecomesTheOwnersColour)
{
    constexpr int kFireLog = 9407;
    bench.Catalogue().Define(kFireLog, {ctTrigger}, {});
    const struct {
        std::optional<COLORREF> answer;
        Gdiplus::ARGB after;
        size_t fires;
    } cases[] = {{0x00ABCDEF, 0xFFEFCDAB, 1}, {std::nullopt, 0xFF123456, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fires);
        auto* colour = Flagged<CInstColour>(kColour);
        CColorEditStateData teal(0x563412);
        colour->SetData(&teal);
        auto* log = bench.Make<CIdLog>(kFireLog, module);
        Connect(colour, 0, log, 0);
        module->ShowPropertiesPanel();
        ASSERT_NE(colour->GetRelink(), nullptr);
        const std::vector<CInstModuleGui*> panels = colour->GetRelink()->CollectGuiItems();
        ASSERT_EQ(panels.size(), 2u);

        DialogChooser chooser;
        chooser.answer = c.answer;
        log->calls.clear(); // a new link hears the colour at once
        PressPanel(*panels.back(), 1, 1);
        {
            UiLockGuard ui; // the press's request, then the dialog it posts
            UiThread::RunOneDrain();
            UiThread::RunOneDrain();
        }
        EXPECT_EQ(chooser.asked, std::vector<COLORREF>{0x563412});
        const Gdiplus::ARGB* now = colour->R2L_GetColor(colour->NextTriggerId(), 0);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(*now, c.after);
        EXPECT_EQ(log->calls.size(), c.fires);
        module->ShowFrontPanel();
    }
}

// The window a properties panel shows in: it opens typing windows as the stand-in parent
// does, and answers a menu with the command chosen, as the schematic window does.
class PanelWindow : public FakeControlParent {
public:
    bool ShowContextMenu(ITrackPopupMenu* handler, POINT, CMenu* popup) override
    {
        std::vector<std::string> items;
        if (popup)
            for (const CMenu::Item& item : popup->Items())
                items.push_back(item.text);
        menus.push_back(items);
        if (!choose || !popup || !popup->IsChoosable(*choose))
            return false;
        handler->OnPopupMenuCommand(int(*choose) - 64000);
        return true;
    }
    std::optional<UINT> choose;
    std::vector<std::vector<std::string>> menus;
};

// A press on the edit box opens the typing window on the owner's value; the text typed
// there becomes the owner's value once the typing ends, and the owner sends it on.
TEST_F(PropertiesModuleTest, APressOnTheEditBoxOpensTheTypingWindowAndTheTextTypedBecomesTheOwnersValue)
{
    PanelWindow window;
    ShowPanelIn(window);
    auto* edit = Flagged<CInstAllEdit>(kFloatEdit);
    edit->SetEditText("2.5");
    edit->CommitEditText();
    constexpr int kFireLog = 9407;
    bench.Catalogue().Define(kFireLog, {ctTrigger}, {});
    auto* log = bench.Make<CIdLog>(kFireLog, module);
    Connect(edit, 0, log, 0);
    module->ShowPropertiesPanel();
    const std::vector<CInstModuleGui*> panels = edit->GetRelink()->CollectGuiItems();
    ASSERT_EQ(panels.size(), 2u);

    log->calls.clear();
    PressPanel(*panels.back(), 1, 1);
    ASSERT_EQ(window.log.requests.size(), 1u);
    EXPECT_EQ(window.log.requests[0].text, CString("2.5"));
    window.last->Type("7.25");
    EXPECT_EQ(edit->R2L_GetFloat(edit->NextTriggerId(), 0), 2.5f) << "not before the typing ends";
    window.last->End(false, false);
    EXPECT_EQ(edit->R2L_GetFloat(edit->NextTriggerId(), 0), 7.25f);
    EXPECT_EQ(edit->GetEditText(), CString("7.25"));
    EXPECT_EQ(log->calls.size(), 1u);
    module->ShowFrontPanel();
}

// A press on the drop list's field opens a menu of the owner's entries; the entry chosen
// becomes the owner's index. A menu closed without a choice changes nothing.
TEST_F(PropertiesModuleTest, APressOnTheDropListOpensTheOwnersEntriesAndTheChoiceBecomesItsIndex)
{
    constexpr int kEntries = 9409;
    bench.Catalogue().Define(kEntries, {}, {ctString});
    const struct {
        std::optional<UINT> choose;
        int index;
    } cases[] = {{64002, 2}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        PanelWindow window;
        window.choose = c.choose;
        ShowPanelIn(window);
        CInstIndexSelector* selector = FlaggedSelector();
        auto* entries = bench.Make<CValueInst>(kEntries, module);
        entries->stringValue = "a,b,c";
        Connect(entries, 0, selector, 0);
        selector->L2R_TriggerId(selector->NextTriggerId(), 0);
        module->ShowPropertiesPanel();
        const std::vector<CInstModuleGui*> panels = selector->GetPropertyPrefab()->CollectGuiItems();
        ASSERT_EQ(panels.size(), 2u);

        PressPanel(*panels.back(), 1, 1);
        ASSERT_EQ(window.menus.size(), 1u);
        EXPECT_EQ(window.menus[0], (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(selector->R2L_GetInt(selector->NextTriggerId(), 0), c.index);
        module->ShowFrontPanel();
    }
}

TEST_F(PropertiesModuleTest, ABodyThatDoesNotLoadShowsNothingAndKeepsTheCapture)
{
    class CUnloadable : public CInstButtonTrigger {
    public:
        using CInstButtonTrigger::CInstButtonTrigger;

    protected:
        uint16_t GetPropertiesResourceId() const override { return 1; } // no such body
    };
    auto* control = bench.Make<CUnloadable>(kButton, module);
    std::vector<BYTE> stored = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}; // flag, a relink with no layout
    LoadBody(*control, stored, 157);
    module->ShowPropertiesPanel();
    ASSERT_NE(control->GetRelink(), nullptr);
    EXPECT_EQ(control->GetRelink()->GetModule(), nullptr);
    EXPECT_EQ(SaveBody(*control), stored);
}

// ---- Both directions through a properties module built in code ------------------------

constexpr int kIdLog = 9402;     // four trigger inputs
constexpr int kEdited = 9403;    // the panel's edited value, on output 0
constexpr int kColourOut = 9404; // Colour out
constexpr int kList = 9405;      // String out

// A module shaped as the built-in bodies are: inputs 0 to 3 feed a log of triggers, and
// output 0 gives the edited value.
struct Body {
    CInstCustom* module = nullptr;
    CIdLog* log = nullptr;
    CValueInst* edited = nullptr;
};

struct DirectionCase {
    const char* name;
    std::function<CInst*(ModuleBench&)> make;
    std::function<void(CValueInst&)> edit; // what the panel holds after the user's edit
    std::function<std::string(CInst&)> value; // the owner's value, as text
    std::string before, after;
    int editedType;                    // the connector type of the panel's edited value
    std::string listProperty;          // what module input 3 reads
    std::vector<int> resendInputs;     // the module inputs a resend triggers, in order
    bool dropsRepeats;                 // a second change with the same call id is ignored
    bool hasData;                      // the owner gives an edit record to apply
};

std::string Text(const CString& text)
{
    return std::string(text.GetString(), size_t(text.GetLength()));
}

template <class T> CInst* MakeFlagged(ModuleBench& bench, int typeId)
{
    auto* control = bench.Make<CFlagged<T>>(typeId);
    control->TurnOn();
    return control;
}

class PropertiesDirectionsTest : public ::testing::TestWithParam<DirectionCase> {
protected:
    PropertiesDirectionsTest()
    {
        TestCatalogue& catalogue = bench.Catalogue();
        catalogue.Define(11, {ctFloat}, {ctFloat});
        catalogue.Define(406, {ctBoolean}, {ctBoolean});
        catalogue.Define(kColourOut, {}, {ctColour});
        catalogue.Define(17, {}, {ctTrigger});
        catalogue.Define(kSelector, {ctString, ctBoolean, ctString}, {ctInt, ctString});
        catalogue.Define(kIdLog, {ctTrigger, ctTrigger, ctTrigger, ctTrigger}, {});
        catalogue.Define(kList, {}, {ctString});
    }
    Body Build()
    {
        Body body;
        body.module = new CInstCustom(1, &bench.Synth(), nullptr, 0, 0);
        body.log = bench.Make<CIdLog>(kIdLog, body.module, 20, 0);
        for (int i = 0; i < 4; ++i)
            Connect(bench.In(body.module, 138, 0, int16_t(10 * i)), 0, body.log, i);
        body.edited = bench.Make<CValueInst>(kEdited, body.module, 20, 20);
        Connect(body.edited, 0, bench.Out(body.module, 139, 40, 0), 0);
        return body;
    }
    template <class T> static T* Find(CInstCustom* module, std::function<bool(T*)> test)
    {
        for (CInst* component : module->GetContents().GetComponents()) {
            if (auto* found = dynamic_cast<T*>(component); found && test(found))
                return found;
        }
        return nullptr;
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_P(PropertiesDirectionsTest, ThePanelReadsTheOwnerAndTheOwnerTakesThePanelsEdit)
{
    const DirectionCase& c = GetParam();
    CInst* owner = c.make(bench);
    owner->SetName("Cutoff");
    auto* outputLog = bench.Make<CIdLog>(kIdLog, nullptr, 60, 0);
    Connect(owner, 0, outputLog, 0);
    CPropertiesRelink* relink = owner->GetPropertyPrefab();
    ASSERT_NE(relink, nullptr);
    bench.Catalogue().Define(kEdited, {}, {c.editedType});
    const Body body = Build();
    relink->SetModule(body.module);

    // The module's inputs read the owner.
    const CallId pull = owner->NextTriggerId();
    std::vector<std::string> read;
    for (int i = 0; i < 4; ++i) {
        auto* input = Find<CInstAllInProp>(body.module, [i](CInstAllInProp* in) { return in->GetInIndex() == i; });
        ASSERT_NE(input, nullptr) << i;
        read.push_back(Text(input->R2L_GetString(pull, 0)));
    }
    EXPECT_EQ(read[1], "Cutoff");
    EXPECT_EQ(read[2], "");
    EXPECT_EQ(read[3], c.listProperty);
    EXPECT_EQ(c.value(*owner), c.before);

    // An edit on the panel reaches the owner, which sends it on with the edit's call id.
    c.edit(*body.edited);
    auto* output = Find<CInstAllOutProp>(body.module, [](CInstAllOutProp*) { return true; });
    ASSERT_NE(output, nullptr);
    const CallId edit = owner->NextTriggerId();
    outputLog->calls.clear();
    output->L2R_TriggerId(edit, 0);
    output->L2R_TriggerId(edit, 0);
    EXPECT_EQ(c.value(*owner), c.after);
    ASSERT_FALSE(outputLog->calls.empty());
    EXPECT_EQ(outputLog->calls.front().first, edit);
    EXPECT_EQ(outputLog->calls.size(), c.dropsRepeats ? 1u : 2u);

    // The owner's own change shows on the panel.
    body.log->calls.clear();
    owner->ResendPropertyValue();
    std::vector<int> inputs;
    for (const auto& call : body.log->calls)
        inputs.push_back(call.second);
    EXPECT_EQ(inputs, c.resendInputs);
    if (c.resendInputs.size() > 1) {
        EXPECT_NE(body.log->calls[0].first, body.log->calls[1].first);
    }

    // An applied edit of the owner's value shows too.
    if (c.hasData) {
        std::unique_ptr<CStateData> state(owner->GetData());
        body.log->calls.clear();
        owner->SetData(state.get());
        ASSERT_FALSE(body.log->calls.empty());
        EXPECT_EQ(body.log->calls.front().second, 0);
    }
}

std::string FloatText(CInst& owner)
{
    return std::to_string(owner.R2L_GetFloat(owner.NextTriggerId(), 0));
}

INSTANTIATE_TEST_SUITE_P(
    EachControl, PropertiesDirectionsTest,
    ::testing::Values(
        DirectionCase{"float", [](ModuleBench& b) { return MakeFlagged<CInstAllEdit>(b, 11); },
                      [](CValueInst& v) { v.floatValue = 2.5f; }, FloatText, std::to_string(0.0f),
                      std::to_string(2.5f), ctFloat, "0", {0}, true, true},
        DirectionCase{"checkbox", [](ModuleBench& b) { return MakeFlagged<CInstAllEdit>(b, 406); },
                      [](CValueInst& v) { v.boolValue = true; },
                      [](CInst& o) { return std::string(o.R2L_GetBoolean(o.NextTriggerId(), 0) ? "true" : "false"); },
                      "false", "true", ctBoolean, "False", {0}, true, true},
        DirectionCase{"colour", [](ModuleBench& b) { return MakeFlagged<CInstColour>(b, kColourOut); },
                      [](CValueInst& v) { v.colour = 0xFF123456; },
                      [](CInst& o) {
                          const Gdiplus::ARGB* colour = o.R2L_GetColor(o.NextTriggerId(), 0);
                          return colour ? std::to_string(*colour) : std::string("none");
                      },
                      std::to_string(0xFF000000u), std::to_string(0xFF123456u), ctColour, "", {0}, true, true},
        DirectionCase{"button", [](ModuleBench& b) { return MakeFlagged<CInstButtonTrigger>(b, 17); },
                      [](CValueInst&) {}, [](CInst&) { return std::string(); }, "", "", ctTrigger, "", {0}, false, false},
        DirectionCase{"index",
                      [](ModuleBench& b) -> CInst* {
                          auto* selector = b.Make<CInstIndexSelector>(kSelector);
                          auto* list = b.Make<CValueInst>(kList);
                          list->stringValue = "a,b,c";
                          Connect(list, 0, selector, 0);
                          selector->L2R_TriggerId(selector->NextTriggerId(), 0);
                          std::vector<BYTE> stored(12, 0); // width 0, height 0, index 0
                          stored.insert(stored.end(), {1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
                          LoadBody(*selector, stored, 157);
                          return selector;
                      },
                      [](CValueInst& v) { v.intValue = 2; },
                      [](CInst& o) { return std::to_string(o.R2L_GetInt(o.NextTriggerId(), 0)); }, "0", "2",
                      ctInt, "a,b,c", {3, 0}, false, false}),
    [](const ::testing::TestParamInfo<DirectionCase>& param) { return std::string(param.param.name); });

// ---- The properties tab ----------------------------------------------------------------

constexpr int kBareButton = 9406; // no connectors to draw

Gdiplus::ARGB PixelAt(Gdiplus::Bitmap& bitmap, int x, int y)
{
    Gdiplus::Color pixel;
    bitmap.GetPixel(x, y, &pixel);
    return pixel.GetValue();
}

TEST(PropertiesTab, DrawnOnlyWithTheFlagAndItsShadowOnlyWithShadows)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    const bool shadows = AreShadowsDrawn();
    // At (2, 1) and zoom 8 the tab spans pixels (33.6, 38) to (56, 58); its shadow lies 3.2
    // pixels further right and down. (38, 48) is inside the tab and off its mark; (55, 58)
    // is inside the shadow only.
    const struct {
        bool flag, shadow;
        Gdiplus::ARGB tab;
        bool shadowShows;
    } cases[] = {{false, true, 0xFFFFFFFF, false}, {true, true, 0xFF006000, true}, {true, false, 0xFF006000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " shadow " << c.shadow);
        ScopedEngineSettings settings;
        ModuleBench bench;
        bench.Catalogue().Define(kBareButton, {}, {});
        auto* button = bench.Make<CInstButtonTrigger>(kBareButton);
        LoadBody(*button, {BYTE(c.flag ? 1 : 0), 0}, 157);
        SetShadowsDrawn(c.shadow);
        auto bitmap = SolidBitmap(80, 80, 0xFFFFFFFF);
        {
            Gdiplus::Graphics graphics(bitmap.get());
            button->Draw(&graphics, 2, 1, 8, 0);
        }
        EXPECT_EQ(PixelAt(*bitmap, 38, 48), c.tab);
        EXPECT_EQ(PixelAt(*bitmap, 55, 58) != 0xFFFFFFFF, c.shadowShows);
        EXPECT_EQ(PixelAt(*bitmap, 30, 48), 0xFFFFFFFFu); // left of the tab
    }
    SetShadowsDrawn(shadows);
}

TEST(PropertiesTab, TheIndexSelectorsSitsAtItsLowerRightCorner)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    ScopedEngineSettings settings;
    ModuleBench bench;
    bench.Catalogue().Define(kSelector, {ctString, ctBoolean, ctString}, {ctInt, ctString});
    auto* selector = bench.Make<CInstIndexSelector>(kSelector);
    std::vector<BYTE> stored(12, 0);
    stored.insert(stored.end(), {1, 0});
    LoadBody(*selector, stored, 157);
    ASSERT_TRUE(selector->IsPropertiesOn());
    const float left = 2 + selector->GetWidth() - 2.8f;
    const float top = 1 + float(selector->GetRequiredRows()) - 1.25f;
    const int width = int((left + 4) * 8);
    const int height = int((top + 4) * 8);
    auto bitmap = SolidBitmap(width, height, 0xFFFFFFFF);
    {
        Gdiplus::Graphics graphics(bitmap.get());
        selector->Draw(&graphics, 2, 1, 8, 0);
    }
    EXPECT_EQ(PixelAt(*bitmap, int((left + 0.6f) * 8), int((top + 1.25f) * 8)), 0xFF006000u);
    // Below the body only the tab reaches.
    EXPECT_EQ(PixelAt(*bitmap, int((left + 1.4f) * 8), int((top + 2.2f) * 8)), 0xFF006000u);
}

} // namespace
