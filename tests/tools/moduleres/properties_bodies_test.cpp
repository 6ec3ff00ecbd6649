// The properties bodies as the engine embeds them: each loads from its resource with its
// name, boundaries, panels and "Properties" inputs; bound to a real owner, its panels are
// those its "Properties" inputs reach, and they draw the owner's value and name.
#include "catalogue/ComponentFactory.h"
#include "catalogue/types/ConnectorType.h"
#include "components/gui/colour/ColourStateData.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/ModuleContents.h"
#include "engine/modules/ModuleResources.h"
#include "engine/protocol/CMouseEvent.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/IEditText.h"
#include "engine/synth/CSynth.h"
#include "tests/components/gui/views/PaintedPanel.h"
#include "tests/support/EngineBench.h"
#include "tools/moduleres/PropertiesBodyAuthoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Gdiplus::ARGB;

// The top byte is alpha, so both are fully opaque and can be compared with painted pixels as they
// are.
constexpr ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// What a loaded body must show: inputs holds the connector types in input order, output the type
// of the single output, and panels both the number of panels and the number of "Properties"
// inputs.
struct BodyCase {
    uint16_t id;
    const char* name;
    std::vector<int> inputs;
    int output;
    size_t panels;
};
const BodyCase kBodies[] = {
    {4000, "EditControl", {ctString, ctString, ctString}, ctString, 2},
    {4001, "ColourControl", {ctColour, ctString, ctString}, ctColour, 2},
    {4002, "PushButton", {ctString, ctString, ctString}, ctTrigger, 1},
    {4003, "CheckBox", {ctBoolean, ctString, ctString, ctBoolean}, ctBoolean, 2},
    {4004, "Drop List", {ctInt, ctString, ctString, ctString}, ctInt, 2},
};

// Gives each test an engine and the helpers to build an owner (Make, Edit), a properties module
// (Load) and the two tied together (Bind).
class PropertiesBodiesTest : public GdiplusTest {
protected:
    PropertiesBodiesTest() { PrepareAuthoringFactory(); }

    // The component joins the top module's contents, and the tests don't delete it. What Load
    // returns is different: it is added to nothing, and the caller hands it to a unique_ptr or a
    // relink.
    CInst* Make(int type)
    {
        CInst* component = CreateInstByTypeId(uint32_t(type), &synth, synth.GetTopModule(), 0, 0);
        synth.GetTopModule()->GetContents().AddComponent(component);
        return component;
    }
    // A module filled from the resource as a property control makes its properties module.
    CInstCustom* Load(uint16_t id)
    {
        auto* module = new CInstCustom(1, &synth, synth.GetTopModule(), 0, 0);
        // The engine is told that a load is under way only for the length of the call, so the
        // tests go on with it in its normal state.
        synth.SetLoading(true);
        module->LoadFromModuleResource(id);
        synth.SetLoading(false);
        return module;
    }
    // The body bound to an owner, as the owner's relink holds it.
    std::unique_ptr<CPropertiesRelink> Bind(uint16_t id, CInst* owner)
    {
        // A known, non-empty name gives the label panel something to draw.
        owner->SetName("Cutoff");
        return std::make_unique<CPropertiesRelink>(owner, Load(id), 0);
    }
    // type must be a component that implements IEditText, as the cast gives null for others. The
    // text is set first and then committed, which makes it the component's value before Bind is
    // called.
    CInst* Edit(int type, const char* text)
    {
        CInst* edit = Make(type);
        auto* editText = dynamic_cast<IEditText*>(edit);
        editText->SetEditText(text);
        editText->CommitEditText();
        return edit;
    }

    // Finds the inputs by type id 402, the name "Properties" and a view type on output 0, all
    // three together. The order matters: output 0 is asked for only on components that passed the
    // first two tests.
    static std::vector<CInst*> PropertiesInputs(CInstCustom& module)
    {
        std::vector<CInst*> found;
        for (CInst* component : module.GetContents().GetComponents())
            if (component->GetTypeId() == 402 && component->GetName() == CString("Properties") &&
                component->GetOutputConnector(0)->GetType() == ctView)
                found.push_back(component);
        return found;
    }

    // Members are built in this order and destroyed in reverse, so the message box capture and the
    // settings are in place for the whole life of synth.
    MessageBoxCapture boxes;
    ScopedEngineSettings settings;
    CSynth synth;
};

TEST_F(PropertiesBodiesTest, EachBodyLoadsWithItsNameBoundariesPanelsAndPropertiesInputs)
{
    for (const BodyCase& body : kBodies) {
        SCOPED_TRACE(body.name);
        std::unique_ptr<CInstCustom> module(Load(body.id));
        EXPECT_EQ(module->GetName(), CString(body.name));
        EXPECT_EQ(module->GetZoom(), 8.0f);
        EXPECT_EQ(module->GetViewOffset().X, 0.0f);
        EXPECT_EQ(module->GetViewOffset().Y, 0.0f);
        // ASSERT, because the loop below indexes body.inputs by the module's own count and would
        // run past the end if the module had more.
        ASSERT_EQ(module->GetModuleInputCount(), int(body.inputs.size()));
        for (int i = 0; i < module->GetModuleInputCount(); ++i)
            EXPECT_EQ(module->GetInputConnector(int16_t(i))->GetType(), body.inputs[size_t(i)]) << i;
        ASSERT_EQ(module->GetModuleOutputCount(), 1);
        EXPECT_EQ(module->GetOutputConnector(0)->GetType(), body.output);
        EXPECT_EQ(module->GetGuiList().size(), body.panels);
        EXPECT_EQ(PropertiesInputs(*module).size(), body.panels);
    }
}

TEST_F(PropertiesBodiesTest, EveryPanelHangsFromAPropertiesInputAndTheLayoutIsCaptured)
{
    for (const BodyCase& body : kBodies) {
        SCOPED_TRACE(body.name);
        // The relink is built without Bind, so the owner has no name set by the test. The count is
        // the same as in the module's own panel list, which means that no panel is left out of
        // reach.
        CPropertiesRelink relink(Make(11), Load(body.id), 0);
        EXPECT_EQ(relink.CollectGuiItems().size(), body.panels);
        EXPECT_TRUE(relink.HoldsCapture());
    }
}

TEST_F(PropertiesBodiesTest, ABodyCutShortAnywhereFailsWithAnException)
{
    for (const BodyCase& body : kBodies) {
        SCOPED_TRACE(body.name);
        const auto bytes = FindModuleResource(body.id);
        // Tries every proper prefix, from no bytes at all to one byte short; the full length is
        // left out because it must load.
        for (size_t size = 0; size < bytes.size(); ++size) {
            // A new module each time, since a load that throws may leave one partly filled. The
            // bytes go in directly, as Load would take the whole resource.
            std::unique_ptr<CInstCustom> module(new CInstCustom(1, &synth, synth.GetTopModule(), 0, 0));
            EXPECT_ANY_THROW(LoadModuleFromResourceBytes(*module, body.id, bytes.first(size))) << size;
        }
    }
}

// The panel of the control (the last one) painted at zoom 8; the point is in grid units
// of the panel.
ARGB ControlPixel(CPropertiesRelink& relink, float gx, float gy)
{
    // In bodies with two panels the first is the label and the last the control; PushButton has
    // one, which is then both first and last.
    std::vector<CInstModuleGui*> panels = relink.CollectGuiItems();
    return PaintOnWhiteCanvas(*panels.back(), 8, false).At(gx, gy);
}

TEST_F(PropertiesBodiesTest, TheControlPanelsDrawTheOwnersValue)
{
    CInst* colour = Make(403);
    // The stored colour has red in its lowest byte: 0x563412 is red 0x12, green 0x34 and blue
    // 0x56, which is drawn as 0xFF123456.
    CColorEditStateData teal(0x563412);
    colour->SetData(&teal);
    auto swatch = Bind(4001, colour);
    EXPECT_EQ(ControlPixel(*swatch, 2, 1), 0xFF123456u);

    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        auto box = Bind(4003, Edit(406, ticked ? "True" : "False"));
        // The point (0.75, 0.75) lies on the tick mark and is black only when ticked. (0.1, 0.1)
        // lies off it and stays white both times, so a box filled all over would fail.
        EXPECT_EQ(ControlPixel(*box, 0.75f, 0.75f), ticked ? kBlack : kWhite);
        EXPECT_EQ(ControlPixel(*box, 0.1f, 0.1f), kWhite);
    }

    auto button = Bind(4002, Make(17));
    EXPECT_EQ(ControlPixel(*button, 0.2f, 0.2f), 0xFFD8D8D8u);
}

// The box holds the text it was last sent; its text is what the owner pulls, in the type
// the owner asks for.
TEST_F(PropertiesBodiesTest, TheEditBoxTakesTheOwnersValueWhenTheOwnerSendsIt)
{
    auto edit = Bind(4000, Edit(88, "2.5"));
    // Binding alone sends nothing: the owner already holds 2.5, yet the box is empty until input 0
    // is triggered.
    EXPECT_EQ(edit->ReadModuleString(50), CString());
    edit->TriggerModule(51, 0);
    EXPECT_EQ(edit->ReadModuleString(52), CString("2.5"));
    EXPECT_EQ(edit->ReadModuleFloat(53), 2.5f);
    // The same text read as an integer gives 2.
    EXPECT_EQ(edit->ReadModuleInt(54), 2);
}

TEST_F(PropertiesBodiesTest, TheLabelPanelWritesTheOwnersName)
{
    auto edit = Bind(4000, Edit(11, "2.5"));
    std::vector<CInstModuleGui*> panels = edit->CollectGuiItems();
    ASSERT_EQ(panels.size(), 2u);
    const PaintedPanel label = PaintOnWhiteCanvas(*panels.front(), 8, false);
    // Only asks that something is drawn, not what, so the test doesn't depend on fonts. The module
    // below has no owner, and its label must stay entirely white, which shows that the marks come
    // from the owner's name.
    EXPECT_TRUE(std::any_of(label.pixels.begin(), label.pixels.end(), [](ARGB p) { return p != kWhite; }));
    std::unique_ptr<CInstCustom> unnamed(Load(4000));
    const PaintedPanel none = PaintOnWhiteCanvas(*unnamed->GetGuiList().front(), 8, false);
    EXPECT_TRUE(std::all_of(none.pixels.begin(), none.pixels.end(), [](ARGB p) { return p == kWhite; }));
}

// An edit control that records what reaches it from its properties module: the call id
// and the module's output 0 read with it.
class CProbeOwner : public CInstAllEdit {
public:
    using CInstAllEdit::CInstAllEdit;
    // Output 0 is read during the call and with the same id, so the record holds the value as it
    // stood when the owner was told. Without a relink the call is still recorded, with false.
    void PropertyChanged(CallId id, uint8_t) override
    {
        heard.push_back({id, relink ? relink->ReadModuleBoolean(id) : false});
    }
    struct Heard {
        CallId id;
        bool edited;
    };
    // Not owned. The test sets it after Bind and clears it before the relink is destroyed, because
    // the owner outlives the relink.
    CPropertiesRelink* relink = nullptr;
    std::vector<Heard> heard;
};

void Press(CInstModuleGui& panel, float gx, float gy, CallId id)
{
    CMouseEvent event;
    event.kind = mouseLDown;
    event.x = gx;
    event.y = gy;
    // The event enters through the panel's output 0, the side from which a view sends the mouse to
    // it. It is a button-down with no release, so the control has to act on the press itself.
    panel.GetOutputConnector(0)->L2R_Mouse(id, &event);
}

TEST_F(PropertiesBodiesTest, APressOnTheControlFiresOutputZeroWithTheEditedValue)
{
    struct PressCase {
        uint16_t body;
        const char* value;
        bool edited;
    };
    // edited is what output 0 reads after the press: a box bound to "False" becomes ticked and
    // reads true, one bound to "True" reads false.
    const PressCase cases[] = {
        {4003, "False", true},
        {4003, "True", false},
        {4002, "False", false}, // the button's output is a trigger, which reads false
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.value);
        auto* owner = new CProbeOwner(406, &synth, synth.GetTopModule(), 0, 0);
        synth.GetTopModule()->GetContents().AddComponent(owner);
        // The value is committed before Bind, so the control starts from it and the press has a
        // known state to turn over.
        owner->SetEditText(c.value);
        owner->CommitEditText();
        auto relink = Bind(c.body, owner);
        owner->relink = relink.get();
        Press(*relink->CollectGuiItems().back(), 0.75f, 0.75f, 41);
        // Exactly one call: none may come from binding, and one press must not be reported twice.
        ASSERT_EQ(owner->heard.size(), 1u);
        EXPECT_EQ(owner->heard[0].edited, c.edited);
        owner->relink = nullptr;
    }
}

TEST_F(PropertiesBodiesTest, TheOwnersOwnSendNeverComesBackAsAnEdit)
{
    for (const BodyCase& body : kBodies) {
        SCOPED_TRACE(body.name);
        auto* owner = new CProbeOwner(406, &synth, synth.GetTopModule(), 0, 0);
        synth.GetTopModule()->GetContents().AddComponent(owner);
        auto relink = Bind(body.id, owner);
        // Inputs 0 to 2 exist in every body, with call ids 70 to 72; the fourth input of CheckBox
        // and Drop List isn't triggered. owner->relink stays null, as only the number of calls
        // matters here.
        for (int16_t input = 0; input < 3; ++input)
            relink->TriggerModule(CallId(70 + input), input);
        EXPECT_TRUE(owner->heard.empty());
    }
}

} // namespace
