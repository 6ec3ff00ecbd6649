#include "tools/examples/ExamplePanel.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/IEditText.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "tools/examples/ExampleSchematics.h"

#include <map>
#include <string>

namespace {

constexpr int kModuleGuiType = 1191;
constexpr int kViewAreaType = 420;
constexpr int kFillRectType = 218;
constexpr int kSectionType = 84;
constexpr int kFloatToAreaType = 54;
constexpr int kArcType = 109;
constexpr int kMultiplyType = 1044;
constexpr int kTextType = 96;
constexpr int kInvalidateAreaType = 131;
constexpr int kMouseAreaType = 65;
constexpr int kDragYType = 108;
constexpr int kFloatEditType = 11;
constexpr int kPenType = 214;
constexpr int kColourType = 403;

// The inputs used here. Every view primitive takes the view at 0 and its area at 1.
constexpr int16_t kAreaInput = 1;
constexpr int16_t kFillColourInput = 2;
constexpr int16_t kArcPenInput = 2, kArcStartInput = 3, kArcSweepInput = 4;
constexpr int16_t kTextColourInput = 2, kTextStringInput = 3;
constexpr int16_t kInvalidateTriggerInput = 2;
constexpr int16_t kPenWidthInput = 1;
constexpr int16_t kDragMaximumInput = 2, kDragMultiplierInput = 3, kDragSetInput = 4;
constexpr int16_t kDragValueOutput = 0, kDragDraggingOutput = 4;
constexpr int16_t kPresetFloatValue = 1, kPresetFloatRecording = 8;
// The file version whose colour record the constants are given in.
constexpr int16_t kColourRecordVersion = 157;

// The ring: its area inside the knob's, where it starts and how far it sweeps at 1.
constexpr const char* kRingArea[] = {"0.5", "0.5", "9", "9"};
constexpr const char* kRingStart = "135";
constexpr const char* kRingSweep = "270";
// 160 pixels up at zoom 8 are 20 grid squares: 0.2 more.
constexpr const char* kDragMultiplier = "-0.01";
constexpr const char* kDragMaximum = "1";
constexpr const char* kPenWidth = "1";
constexpr const char* kKnobSize = "10";
constexpr const char* kKnobY = "1";

// Makes the panel's components through the factory in the example's module, each
// Float constant once.
class PanelBuilder {
public:
    explicit PanelBuilder(ExampleSchematic& example) : m_example(example) {}

    CInst* Make(int type)
    {
        // Laid out on the schematic in rows of ten, right of the sound's components.
        const int n = m_count++;
        return CreateInExample(m_example, type, 40 + 4 * (n % 10), 20 + 4 * (n / 10));
    }
    void Link(CInst* source, int output, CInst* target, int input)
    {
        m_example.module->AddLink(source, output, target, input);
    }
    CInst* Constant(const std::string& text)
    {
        CInst*& constant = m_constants[text];
        if (!constant) {
            constant = Make(kFloatEditType);
            if (auto* edit = dynamic_cast<IEditText*>(constant)) {
                edit->SetEditText(text.c_str());
                edit->CommitEditText();
            }
        }
        return constant;
    }
    CInst* Colour(Gdiplus::ARGB argb)
    {
        CInst* colour = Make(kColourType);
        // As the schematic stores it: no properties, then alpha, red, green, blue.
        BYTE record[] = {0, 0, BYTE(argb >> 24), BYTE(argb >> 16), BYTE(argb >> 8), BYTE(argb)};
        CMemFile file(record, UINT(sizeof record));
        CArchive ar(&file, CArchive::load);
        colour->LoadBin(ar, kColourRecordVersion);
        return colour;
    }
    CInst* Pen(Gdiplus::ARGB argb)
    {
        CInst* pen = Make(kPenType);
        Link(Colour(argb), 0, pen, 0);
        Link(Constant(kPenWidth), 0, pen, kPenWidthInput);
        return pen;
    }

private:
    ExampleSchematic& m_example;
    std::map<std::string, CInst*> m_constants;
    int m_count = 0;
};

// Links made in code tell their connectors nothing: the type-generic component settles
// its types from what is linked to it, as a link made in the editor has it do, so that
// it multiplies Floats and stores them as its types.
void SettleTypes(CInst* component)
{
    for (int16_t i = 0; i < component->GetInputCount(); ++i)
        component->UpdateInputProperties(i);
    for (int16_t i = 0; i < component->GetOutputCount(); ++i)
        component->UpdateOutputProperties(i);
}

struct KnobStyle {
    CInst* trackPen;
    CInst* valuePen;
    CInst* text;
};

CInst* AddPanelView(ExampleSchematic& example)
{
    auto* panel = static_cast<CInstModuleGui*>(CreateInExample(example, kModuleGuiType, 30, 20));
    // A framed panel keeps one square free left, top and bottom and three at the right.
    panel->SetFaceSize(kExamplePanelWidth + 4, kExamplePanelHeight + 2);
    panel->SetPlacement(Gdiplus::RectF(1, 1, kExamplePanelWidth, kExamplePanelHeight));
    return panel;
}

void AddBackground(PanelBuilder& b, CInst* panel)
{
    CInst* area = b.Make(kViewAreaType);
    CInst* fill = b.Make(kFillRectType);
    b.Link(panel, 0, area, 0);
    b.Link(panel, 0, fill, 0);
    b.Link(area, 0, fill, kAreaInput);
    b.Link(b.Colour(kExamplePanelColour), 0, fill, kFillColourInput);
}

CInst* AddArc(PanelBuilder& b, CInst* view, CInst* ring, CInst* pen)
{
    CInst* arc = b.Make(kArcType);
    b.Link(view, 0, arc, 0);
    b.Link(ring, 0, arc, kAreaInput);
    b.Link(pen, 0, arc, kArcPenInput);
    b.Link(b.Constant(kRingStart), 0, arc, kArcStartInput);
    return arc;
}

// The drag feeds the preset's value and its recording flag; the preset's value sets the
// drag back, so host changes and program changes carry on from where the knob shows.
void AddDrag(PanelBuilder& b, CInst* view, CInst* area, CInst* value)
{
    CInst* mouse = b.Make(kMouseAreaType);
    CInst* drag = b.Make(kDragYType);
    b.Link(view, 0, mouse, 0);
    b.Link(area, 0, mouse, kAreaInput);
    b.Link(mouse, 0, drag, 0);
    b.Link(b.Constant(kDragMaximum), 0, drag, kDragMaximumInput);
    b.Link(b.Constant(kDragMultiplier), 0, drag, kDragMultiplierInput);
    b.Link(drag, kDragValueOutput, value, kPresetFloatValue);
    b.Link(drag, kDragDraggingOutput, value, kPresetFloatRecording);
    b.Link(value, 0, drag, kDragSetInput);
    // The drag starts from the preset's value, and stores it with the schematic.
    drag->L2R_TriggerId(drag->NextTriggerId(), kDragSetInput);
}

// The knob's section and, on it in drawing order: its area, the track, the value arc, the
// label, the repaint of its own area when the value changes, and the drag.
void AddKnob(PanelBuilder& b, CInst* panel, const KnobStyle& style, const ExampleKnobParameter& knob)
{
    CInst* section = b.Make(kSectionType);
    b.Link(panel, 0, section, 0);
    const std::string sectionInputs[] = {std::to_string(int(knob.x)), kKnobY, kKnobSize, kKnobSize};
    for (int16_t i = 0; i < 4; ++i)
        b.Link(b.Constant(sectionInputs[i]), 0, section, int16_t(i + 1));

    CInst* area = b.Make(kViewAreaType);
    b.Link(section, 0, area, 0);
    CInst* ring = b.Make(kFloatToAreaType);
    for (int16_t i = 0; i < 4; ++i)
        b.Link(b.Constant(kRingArea[i]), 0, ring, i);
    b.Link(b.Constant(kRingSweep), 0, AddArc(b, section, ring, style.trackPen), kArcSweepInput);
    CInst* sweep = b.Make(kMultiplyType);
    b.Link(knob.value, 0, sweep, 0);
    b.Link(b.Constant(kRingSweep), 0, sweep, 1);
    b.Link(sweep, 0, AddArc(b, section, ring, style.valuePen), kArcSweepInput);
    SettleTypes(sweep);

    CInst* label = b.Make(kTextType);
    b.Link(section, 0, label, 0);
    b.Link(area, 0, label, kAreaInput);
    b.Link(style.text, 0, label, kTextColourInput);
    b.Link(knob.name, 0, label, kTextStringInput);

    CInst* repaint = b.Make(kInvalidateAreaType);
    b.Link(section, 0, repaint, 0);
    b.Link(area, 0, repaint, kAreaInput);
    b.Link(knob.value, 0, repaint, kInvalidateTriggerInput);

    AddDrag(b, section, area, knob.value);
}

} // namespace

void AddExampleFrontPanel(ExampleSchematic& example, const ExampleKnobParameter* knobs, int count)
{
    CInst* panel = AddPanelView(example);
    PanelBuilder b(example);
    AddBackground(b, panel);
    const KnobStyle style{b.Pen(kExampleTrackColour), b.Pen(kExampleValueColour), b.Colour(kExampleTextColour)};
    for (int k = 0; k < count; ++k)
        AddKnob(b, panel, style, knobs[k]);
}
