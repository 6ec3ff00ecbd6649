// Property controls build their properties modules while their module shows its
// properties panel, and delete them when the front panel shows again unless a module is
// kept. The modules come from a built-in body through the resource loader; the tests give
// the controls a body that every build embeds, so they do not wait on the controls' own.
#include "base/COptions.h"
#include "components/gui/colour/CInstColour.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstButtonTrigger.h"
#include "components/gui/controls/CInstIndexSelector.h"
#include "components/gui/controls/CInstProperty.h"
#include "components/shared/properties/CInstAllInProp.h"
#include "components/shared/properties/CInstAllOutProp.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/components/gui/GuiTestSupport.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kEmbeddedBody = 4500;
constexpr int kButton = 9401;

// A button shown by the embedded body instead of its own.
class CTestButton : public CInstButtonTrigger {
public:
    using CInstButtonTrigger::CInstButtonTrigger;

protected:
    uint16_t GetPropertiesResourceId() const override { return kEmbeddedBody; }
};

class PropertiesModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetOptions().animateModules = false;
        bench.Catalogue().Define(kButton, {}, {ctTrigger});
        module = bench.MakeModule();
        front = bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
        bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module);
        reference.LoadFromModuleResource(kEmbeddedBody);
    }
    // A button in the module, its properties flag as given (no relink stored).
    CTestButton* Button(bool flag, CInstCustom* in = nullptr)
    {
        auto* button = bench.Make<CTestButton>(kButton, in ? in : module);
        LoadBody(*button, {BYTE(flag ? 1 : 0), 0}, 157);
        return button;
    }
    static CInstCustom* ModuleOf(CInstProperty* control)
    {
        return control->GetRelink() ? control->GetRelink()->GetModule() : nullptr;
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
    CInstModuleGui* front = nullptr;
    CInstCustom reference{1, nullptr, nullptr, 0, 0};
};

TEST_F(PropertiesModuleTest, ThePropertiesPanelBuildsOneModulePerFlaggedControlOutsideTheLoadList)
{
    CTestButton* first = Button(true);
    CTestButton* off = Button(false);
    CInstCustom* inner = bench.MakeModule(module);
    CTestButton* nested = Button(true, inner);
    const std::vector<CTestButton*> flagged{first, nested};

    bench.Synth().SetLoading(true); // a load's list of new components must not see them
    module->ShowPropertiesPanel();
    bench.Synth().SetLoading(false);

    ASSERT_TRUE(module->IsPropertiesGuiShown());
    EXPECT_EQ(off->GetRelink(), nullptr);
    const auto& fresh = bench.Synth().GetNewInstances();
    for (CTestButton* control : flagged) {
        CInstCustom* built = ModuleOf(control);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetName(), reference.GetName());
        EXPECT_EQ(built->GetModuleNumber(), 0);
        EXPECT_EQ(built->GetParent(), nullptr);
        EXPECT_EQ(control->GetPropertyPrefab(), control->GetRelink());
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), built), 0);
        EXPECT_TRUE(std::none_of(fresh.begin(), fresh.end(),
                                 [&](CInst* c) { return c->GetParent() == built; }));
    }

    // Building again keeps what is there.
    CInstCustom* before = ModuleOf(first);
    module->CallEditHookRecursive();
    EXPECT_EQ(ModuleOf(first), before);
}

TEST_F(PropertiesModuleTest, TheFrontPanelDeletesTheModulesButAKeptOneAndTheRelinksStay)
{
    CTestButton* dropped = Button(true);
    CTestButton* kept = Button(true);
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
    bench.Catalogue().Register<CTestButton>(kButton);
    Button(true);
    module->ShowPropertiesPanel();

    auto* copy = dynamic_cast<CInstCustom*>(module->Clone(bench.Top())); // through save and load
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsPropertiesGuiShown());
    auto* button = dynamic_cast<CTestButton*>(copy->GetContents().GetComponents().back());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(ModuleOf(button), nullptr);
    EXPECT_EQ(ModuleOf(button)->GetName(), reference.GetName());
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
constexpr int kColour = 9404;    // Colour out
constexpr int kList = 9405;      // String out
constexpr int kSelector = 408;

// Every trigger that reaches it, with its call id.
class CIdLog : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override { calls.push_back({id, input}); }
    std::vector<std::pair<CallId, int>> calls;
};

// A property control whose flag is turned on as a stored one would be, with a relink.
template <class Base> class CFlagged : public Base {
public:
    using Base::Base;
    void TurnOn() { this->AdoptProperties({true, this->MakeRelink()}, false); }
};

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
        catalogue.Define(kColour, {}, {ctColour});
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
        DirectionCase{"colour", [](ModuleBench& b) { return MakeFlagged<CInstColour>(b, kColour); },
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
