#include "tools/moduleres/PropertiesBodyAuthoring.h"

#include "catalogue/types/ConnectorType.h"
#include "components/gui/colour/ColourStateData.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/IEditText.h"
#include "engine/synth/CSynth.h"

#include <stdexcept>
#include <string>

namespace {

// The component types the bodies are made of.
constexpr int kFloatEditType = 11;
constexpr int kFloatToAreaType = 54;
constexpr int kMouseAreaType = 65;
constexpr int kMouseDownType = 89;
constexpr int kDrawTextType = 96;
constexpr int kModuleInputType = 138;
constexpr int kModuleOutputType = 139;
constexpr int kColourDialogType = 171;
constexpr int kPanelEditType = 193;
constexpr int kFillRectType = 218;
constexpr int kDropListType = 237;
constexpr int kBoolNotType = 256;
constexpr int kWirelessInType = 402;
constexpr int kColourType = 403;
constexpr int kBooleanEditType = 406;
constexpr int kViewAreaType = 420;

// Colours as the colour constant keeps them (red in the low byte).
constexpr unsigned kInk = 0x000000;
constexpr unsigned kPaper = 0xFFFFFF;
constexpr unsigned kButtonFace = 0xD8D8D8;

// Where a panel sits inside the properties panel and how big it is, in grid units.
struct PanelPlace {
    float x, y, width, height;
};
constexpr PanelPlace kLabelPanel{0, 0, 8, 2};
constexpr PanelPlace kWidePanel{8, 0, 8, 2};
constexpr PanelPlace kSwatchPanel{8, 0, 4, 2};
constexpr PanelPlace kBoxPanel{8, 0.25f, 1.5f, 1.5f};

// Input boundaries of the contract, by index.
constexpr int kValueInput = 0;
constexpr int kLabelInput = 1;
constexpr int kEmptyInput = 2;
constexpr int kFirstPropertyInput = 3;

// One body under construction; components are placed in columns by what they do.
class BodyBuilder {
public:
    BodyBuilder(CSynth& synth, const char* name) : m_synth(synth), m_module(AuthorModule(synth))
    {
        m_module->SetViewOffset(Gdiplus::PointF(0, 0));
        m_module->SetName(name);
    }

    CInst* Add(int type, int x, int y) { return AuthorComponent(m_synth, m_module, type, x, y); }
    void Link(CInst* from, int output, CInst* to, int input) { AuthorLink(m_module, from, output, to, input); }

    // Module input of the index, of the connector type; the row keeps the index order.
    CInst* Input(int index, int type)
    {
        CInst* port = Add(kModuleInputType, 0, 2 + 4 * index);
        port->SetOutputType(0, type);
        return port;
    }
    CInst* Output(int type)
    {
        CInst* port = Add(kModuleOutputType, 60, 2);
        port->SetInputType(0, type);
        return port;
    }
    // The label, value and empty inputs every body has.
    CInst* StandardInputs(int valueType)
    {
        CInst* value = Input(kValueInput, valueType);
        m_label = Input(kLabelInput, ctString);
        Input(kEmptyInput, ctString);
        return value;
    }

    // A panel of the body with the "Properties" wireless input it hangs from.
    CInstModuleGui* Panel(const PanelPlace& place)
    {
        const int y = 2 + 12 * m_panels++;
        CInst* properties = Add(kWirelessInType, 8, y);
        properties->SetName("Properties");
        properties->SetOutputType(0, ctView);
        auto* panel = static_cast<CInstModuleGui*>(Add(CInstModuleGui::kFrontPanelTypeId, 14, y));
        panel->SetPanelRect(Gdiplus::RectF(place.x, place.y, place.width, place.height), false);
        Link(properties, 0, panel, 0);
        return panel;
    }
    // The whole of a panel as an area.
    CInst* Area(CInstModuleGui* panel)
    {
        CInst* area = Add(kViewAreaType, 20, ColumnRow());
        Link(panel, 0, area, 0);
        return area;
    }
    CInst* Colour(unsigned colour)
    {
        CInst* constant = Add(kColourType, 20, ColumnRow());
        CColorEditStateData state(colour);
        constant->SetData(&state);
        return constant;
    }
    CInst* Constant(int type, const char* text)
    {
        CInst* constant = Add(type, 20, ColumnRow());
        auto* edit = dynamic_cast<IEditText*>(constant);
        if (!edit)
            throw std::runtime_error("component " + std::to_string(type) + " takes no edit text");
        edit->SetEditText(text);
        edit->CommitEditText();
        return constant;
    }

    // A rectangle of a panel filled with a colour: the area given, else the whole panel.
    void Fill(CInstModuleGui* panel, CInst* colour, int colourOutput, CInst* area = nullptr)
    {
        CInst* fill = Add(kFillRectType, 32, ColumnRow());
        Link(panel, 0, fill, 0);
        Link(area ? area : Area(panel), 0, fill, 1);
        Link(colour, colourOutput, fill, 2);
    }
    // Text of a string source, centred in the whole panel.
    void Text(CInstModuleGui* panel, CInst* source)
    {
        CInst* text = Add(kDrawTextType, 32, ColumnRow());
        Link(panel, 0, text, 0);
        Link(Area(panel), 0, text, 1);
        Link(Colour(kInk), 0, text, 2);
        Link(source, 0, text, 3);
    }
    // The label's own panel.
    void LabelPanel() { Text(Panel(kLabelPanel), m_label); }
    // A left press anywhere on the panel: outputs x, y (grid units of the panel) and a trigger.
    CInst* Press(CInstModuleGui* panel)
    {
        CInst* mouse = Add(kMouseAreaType, 32, ColumnRow());
        Link(panel, 0, mouse, 0);
        Link(Area(panel), 0, mouse, 1);
        CInst* press = Add(kMouseDownType, 44, ColumnRow());
        Link(mouse, 0, press, 0);
        return press;
    }

    CInst* Label() const { return m_label; }
    std::vector<unsigned char> Finish()
    {
        m_module->ArrangeConnectors();
        return AuthoredResourceBytes(*m_module);
    }

private:
    int ColumnRow() { return 2 + 4 * m_rows++; }

    CSynth& m_synth;
    CInstCustom* m_module;
    CInst* m_label = nullptr;
    int m_panels = 0;
    int m_rows = 0;
};

constexpr int kPressX = 0;
constexpr int kPressY = 1;
constexpr int kPressed = 2;

// The label, and an edit box that shows the value and sends the text typed once the edit ends.
void BuildEditControl(BodyBuilder& body)
{
    CInst* value = body.StandardInputs(ctString);
    CInst* edited = body.Output(ctString);
    body.LabelPanel();
    CInstModuleGui* panel = body.Panel(kWidePanel);
    body.Fill(panel, body.Colour(kPaper), 0);
    CInst* edit = body.Add(kPanelEditType, 44, 2);
    body.Link(panel, 0, edit, 0);
    body.Link(body.Area(panel), 0, edit, 1);
    body.Link(body.Colour(kInk), 0, edit, 3);
    body.Link(body.Colour(kPaper), 0, edit, 4);
    body.Link(value, 0, edit, 5);
    body.Link(body.Constant(kBooleanEditType, "True"), 0, edit, 6);
    body.Link(edit, 1, edited, 0);
}

// The label, and a swatch of the value; a press opens the colour dialog on that colour,
// whose confirmed colour is the edit.
void BuildColourControl(BodyBuilder& body)
{
    CInst* value = body.StandardInputs(ctColour);
    CInst* edited = body.Output(ctColour);
    body.LabelPanel();
    CInstModuleGui* panel = body.Panel(kSwatchPanel);
    body.Fill(panel, value, 0);
    CInst* dialog = body.Add(kColourDialogType, 44, 2);
    body.Link(body.Press(panel), kPressed, dialog, 0);
    body.Link(value, 0, dialog, 2);
    body.Link(dialog, 0, edited, 0);
}

// One panel: a button face with the label on it; a press fires the output.
void BuildPushButton(BodyBuilder& body)
{
    body.StandardInputs(ctString);
    CInst* fired = body.Output(ctTrigger);
    CInstModuleGui* panel = body.Panel(kLabelPanel);
    body.Fill(panel, body.Colour(kButtonFace), 0);
    body.Text(panel, body.Label());
    body.Link(body.Press(panel), kPressed, fired, 0);
}

// The label, and a box whose inner square shows while the value is true. A press fires
// the output, which then answers the opposite of the value. The opposite is read from
// input 3, which answers the owner's value as input 0 does but is never triggered by the
// owner: the owner's own sends on input 0 then never come back to it as edits.
void BuildCheckBox(BodyBuilder& body)
{
    CInst* value = body.StandardInputs(ctBoolean);
    CInst* current = body.Input(kFirstPropertyInput, ctBoolean);
    CInst* edited = body.Output(ctBoolean);
    body.LabelPanel();
    CInstModuleGui* panel = body.Panel(kBoxPanel);
    body.Fill(panel, body.Colour(kPaper), 0);
    CInst* tick = body.Add(kFloatToAreaType, 20, 60);
    CInst* inset = body.Constant(kFloatEditType, "0.25");
    body.Link(inset, 0, tick, 0);
    body.Link(inset, 0, tick, 1);
    body.Link(value, 0, tick, 2);
    body.Link(value, 0, tick, 3);
    body.Fill(panel, body.Colour(kInk), 0, tick);
    CInst* opposite = body.Add(kBoolNotType, 44, 60);
    body.Link(current, 0, opposite, 0);
    body.Link(opposite, 0, edited, 0);
    body.Link(body.Press(panel), kPressed, edited, 0);
}

// The label, and the value on a white field; a press there opens a drop list of the
// entries of input 3 at the pointer, marking the value's index; the index chosen is the edit.
void BuildDropList(BodyBuilder& body)
{
    CInst* value = body.StandardInputs(ctInt);
    CInst* entries = body.Input(kFirstPropertyInput, ctString);
    CInst* edited = body.Output(ctInt);
    body.LabelPanel();
    CInstModuleGui* panel = body.Panel(kWidePanel);
    body.Fill(panel, body.Colour(kPaper), 0);
    body.Text(panel, value);
    CInst* list = body.Add(kDropListType, 56, 2);
    CInst* press = body.Press(panel);
    body.Link(panel, 0, list, 0);
    body.Link(press, kPressX, list, 1);
    body.Link(press, kPressY, list, 2);
    body.Link(entries, 0, list, 3);
    body.Link(press, kPressed, list, 4);
    body.Link(value, 0, list, 5);
    body.Link(list, 1, edited, 0);
}

struct PropertiesBodyRow {
    uint16_t id;
    const char* name;
    void (*build)(BodyBuilder&);
};
constexpr PropertiesBodyRow kBodies[] = {
    {4000, "EditControl", &BuildEditControl},
    {4001, "ColourControl", &BuildColourControl},
    {4002, "PushButton", &BuildPushButton},
    {4003, "CheckBox", &BuildCheckBox},
    {4004, "Drop List", &BuildDropList},
};

} // namespace

std::vector<AuthoredBody> AuthorPropertiesBodies()
{
    PrepareAuthoringFactory();
    std::vector<AuthoredBody> bodies;
    for (const PropertiesBodyRow& row : kBodies) {
        CSynth synth;
        BodyBuilder body(synth, row.name);
        row.build(body);
        bodies.push_back({row.id, body.Finish(), std::to_string(row.id) + ".module"});
    }
    return bodies;
}
