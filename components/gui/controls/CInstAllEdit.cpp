/*
 * An edit box whose value is a Float, an Int, a Boolean or a String, with m_type choosing which
 * field is current. Values arrive as typed text, by trigger or pull from the input, by spinner
 * drag, click or MIDI, or from a linked module property. Most paths set the field, print it back
 * as the box's text and send a trigger on; a pull sends none. m_lastFired holds the id of a
 * trigger being handled, so that a pull or property change coming back under that id does not
 * replace the value just set.
 */
#include "components/gui/controls/CInstAllEdit.h"

#include "components/gui/controls/EditNumber.h"
#include "components/gui/draw/DrawGeometry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"
#include "platform/win/Crt.h"
#include "platform/win/KeyState.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The ids older files store, and the ids they are built as.
int CurrentEditId(int typeId)
{
    // Applied before both the base class and ValueTypeOfId see the id, so a stored 118 behaves as
    // 11, a Float, throughout.
    switch (typeId) {
    case 117:
        return 88;
    case 118:
        return 11;
    case 119:
        return 29;
    default:
        return typeId;
    }
}

int ValueTypeOfId(int typeId)
{
    switch (typeId) {
    case 11:
        return CInstAllEdit::kFloat;
    case 29:
        return CInstAllEdit::kInt;
    case 406:
        return CInstAllEdit::kBoolean;
    default:
        return CInstAllEdit::kString;
    }
}

constexpr float kBooleanBoxWidth = 6.0f;
constexpr float kPixelsPerDragStep = 8.0f;
constexpr double kLargestStep = 100000.0;
constexpr double kFinestCtrlStep = 1000000.0; // its reciprocal
constexpr Gdiplus::ARGB kSpinnerDark = 0xFF808080;
constexpr Gdiplus::ARGB kSpinnerLight = 0xFFE7E7E7;

bool Held(int key)
{
    return GetKeyState(key) < 0;
}

// Ctrl: powers of ten by every 4 steps right, finer ones left.
double CtrlStep(bool isFloat, float dx)
{
    // Integer division drops the remainder, so the first three steps either way still give 1. dx =
    // 9 gives 2 and a step of 100; dx = -9 gives -2 and, for a Float, 0.01.
    const int quarter = crt::FloatToInt(std::trunc(dx)) / 4;
    if (dx > 0)
        return std::min(std::pow(10.0, quarter), kLargestStep);
    // An Int has no finer step than 1, so moving left changes nothing for it.
    if (dx == 0 || !isFloat)
        return 1.0;
    return 1.0 / std::min(std::pow(10.0, -quarter), kFinestCtrlStep);
}

} // namespace

CInstAllEdit::CInstAllEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstEditBase(CurrentEditId(typeId), synth, parent, x, y), m_type(ValueTypeOfId(CurrentEditId(typeId)))
{
    if (m_type == kBoolean)
        SetSize(kBooleanBoxWidth + 4.0f, 4.0f);
    // Reads the box's initial text as this type, then prints it back in the type's own form.
    ApplyText();
    PrintText();
    // Stored for the number types as well, because the list getters read m_string whatever the
    // type is.
    m_string = GetText();
}

CString CInstAllEdit::GetTypeName()
{
    switch (m_type) {
    case kFloat:
        return "Float";
    case kInt:
        return "Int";
    case kBoolean:
        return "Boolean";
    default:
        return "String";
    }
}

void CInstAllEdit::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The base part comes first, then one value whose format depends on m_type alone; SaveBin
    // writes the same order, and the two must change together.
    CInstEditBase::LoadBin(ar, fileVersion);
    switch (m_type) {
    case kFloat:
        ar >> m_float;
        break;
    case kInt: {
        INT value = 0;
        ar >> value;
        m_int = value;
        break;
    }
    case kBoolean: {
        BYTE value = 0;
        ar >> value;
        m_bool = value != 0;
        break;
    }
    default:
        ar >> m_string;
        // The string was streamed straight into the field, past TakeString, so the change has to
        // be marked here.
        m_texts.MarkTextChanged();
        break;
    }
    PrintText();
}

void CInstAllEdit::SaveBin(CArchive& ar)
{
    CInstEditBase::SaveBin(ar);
    switch (m_type) {
    case kFloat:
        ar << m_float;
        break;
    case kInt:
        ar << INT(m_int);
        break;
    case kBoolean:
        ar << BYTE(m_bool ? 1 : 0);
        break;
    default:
        ar << m_string;
        break;
    }
}

void CInstAllEdit::ApplyText()
{
    switch (m_type) {
    case kFloat:
        m_float = float(ReadEditNumber(GetText()));
        break;
    case kInt: {
        m_int = EditNumberToInt(ReadEditNumber(GetText()));
        break;
    }
    case kBoolean:
        // Only the exact text "True" counts; "true" and "1" give false.
        m_bool = GetText() == "True";
        break;
    default:
        TakeString(GetText());
        break;
    }
}

void CInstAllEdit::TakeString(const CString& text)
{
    // An equal string leaves m_texts unmarked, so pulling the same text again does not count as a
    // change.
    if (m_string == text)
        return;
    m_string = text;
    m_texts.MarkTextChanged();
}

CString CInstAllEdit::PrintedValue() const
{
    switch (m_type) {
    case kFloat:
        return PrintEditFloat(m_float);
    case kInt:
        return PrintEditInt(m_int);
    case kBoolean:
        return m_bool ? "True" : "False";
    default:
        return m_string;
    }
}

void CInstAllEdit::PrintText()
{
    SetText(PrintedValue());
}

void CInstAllEdit::CommitEditText()
{
    FireOutput();
}

void CInstAllEdit::FireOutput()
{
    // Typed text becomes the value and is printed back, so the box shows what was understood:
    // "abc" in a Float turns into "0". This comes before the triggers, so receivers that pull get
    // the new value.
    ApplyText();
    PrintText();
    if (!IsOutputSuppressed())
        TriggerProperties(NextTriggerId());
    CInstEditBase::FireOutput();
}

void CInstAllEdit::FetchFromInput(CallId id)
{
    if (m_inputs.empty())
        return;
    CConnectorIn* input = m_inputs.front();
    switch (m_type) {
    case kFloat:
        m_float = input->R2L_GetFloat(id);
        break;
    case kInt:
        m_int = input->R2L_GetInt(id);
        break;
    case kBoolean:
        m_bool = input->R2L_GetBoolean(id);
        break;
    default:
        TakeString(input->R2L_GetString(id));
        break;
    }
}

void CInstAllEdit::PassThrough(CallId id)
{
    // Stops a second fetch for an id already pulled, and any fetch for the id this component is
    // sending itself; otherwise a receiver's pull would overwrite a dragged or toggled value with
    // the input's.
    if (!CheckNewCallId(id, &m_lastPulled) || id == m_lastFired)
        return;
    // Without a link the box keeps its own value instead of taking whatever an unlinked connector
    // answers.
    if (m_inputs.empty() || m_inputs.front()->GetLinkCount() == 0)
        return;
    FetchFromInput(id);
    PrintText();
}

void CInstAllEdit::SendTrigger(CallId id)
{
    if (!m_outputs.empty())
        m_outputs.front()->L2R_TriggerId(id);
    TriggerProperties(id);
}

void CInstAllEdit::TriggerProperties(CallId id)
{
    if (IsPropertiesOn() && GetRelink())
        GetRelink()->TriggerModule(id, 0);
}

bool CInstAllEdit::R2L_GetBoolean(CallId id, int16_t)
{
    PassThrough(id);
    return m_bool;
}

int CInstAllEdit::R2L_GetInt(CallId id, int16_t)
{
    PassThrough(id);
    return m_int;
}

float CInstAllEdit::R2L_GetFloat(CallId id, int16_t)
{
    PassThrough(id);
    return m_float;
}

CString CInstAllEdit::R2L_GetString(CallId id, int16_t)
{
    PassThrough(id);
    // Printing the current field makes this getter work for each type; the colour, pen, font,
    // format and area getters build on it.
    return PrintedValue();
}

void CInstAllEdit::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    // Set before anything is sent, so that pulls from downstream under this id use the value
    // fetched here and do not fetch again.
    m_lastFired = id;
    FetchFromInput(id);
    PrintText();
    SendTrigger(id);
    if (Engine() && IsInViewedModule() && GetBoxWidth() > 1.0f)
        RequestRedraw();
}

double CInstAllEdit::SpinnerStep(bool isFloat, bool ctrl, float dx, float dy)
{
    // Within one step of the start the step is 0, so a small slip of the mouse leaves the value as
    // it was. The negated form also catches a NaN.
    if (!(std::abs(dy) > 1.0f))
        return 0.0;
    if (ctrl)
        return CtrlStep(isFloat, dx);
    if (isFloat) {
        if (dx > 0)
            return dx;
        // Leftward, each 10 steps make a Float ten times finer: dx = -10 gives 0.1 and -20 gives
        // 0.01. Straight up or down gives 0, so a Float needs some sideways movement.
        return dx == 0 ? 0.0 : 1.0 / std::pow(10.0, std::abs(dx) / 10.0);
    }
    // For an Int, each 4 steps to the right multiply by ten: dx = 8 gives 100, and from dx = 20
    // the cap of 100000 holds.
    return dx > 0 ? std::min(std::pow(10.0, dx * 0.25), kLargestStep) : 1.0;
}

// Relative to the component's corner. Draw and SchematicHitTest both use it, so the strip that is
// drawn is the strip that reacts.
Gdiplus::RectF CInstAllEdit::SpinnerArea() const
{
    const Gdiplus::RectF area = EditArea();
    return Gdiplus::RectF(area.Width, area.Y, 1.0f, area.Height);
}

PanelHitInfo* CInstAllEdit::SchematicHitTest(Gdiplus::PointF* point)
{
    if (point && HasSpinner()) {
        const Gdiplus::RectF spinner = SpinnerArea();
        const float x = point->X - float(GetX());
        const float y = point->Y - float(GetY());
        // Right and bottom edges are left out, so a point on the edge belongs to what lies beyond.
        if (x >= spinner.X && x < spinner.GetRight() && y >= spinner.Y && y < spinner.GetBottom()) {
            m_spinnerHit.item = 0;
            return &m_spinnerHit;
        }
    }
    return CInstEditBase::SchematicHitTest(point);
}

void CInstAllEdit::SchematicMouseEvent(CMouseEvent* event)
{
    if (!event)
        return;
    if (m_type == kBoolean) {
        // A Boolean has no text editing and no drag: the press itself flips it, and other events
        // are dropped.
        if (event->kind == mouseLDown)
            ToggleBoolean();
        return;
    }
    if (!HasSpinner()) {
        CInstEditBase::SchematicMouseEvent(event);
        return;
    }
    // During a drag the other events are swallowed; the release ends the capture and then applies
    // the final position as one more step.
    if (m_dragging) {
        if (event->kind == mouseMoveCaptured) {
            DragStep(*event);
        } else if (event->kind == mouseLUpCaptured) {
            m_dragging = false;
            if (IEngineServices* engine = Engine())
                engine->ReleaseMouseCapture();
            DragStep(*event);
        }
        return;
    }
    if (event->kind != mouseLDown)
        return;
    IEngineServices* engine = Engine();
    if (engine && engine->GetMouseCaptureHolder())
        return;
    Gdiplus::PointF point(event->x, event->y);
    // SchematicHitTest answers the address of m_spinnerHit for the spinner strip alone, so
    // comparing pointers tells a drag from a text edit.
    if (SchematicHitTest(&point) == &m_spinnerHit)
        StartDrag(*event);
    else
        BeginEdit();
}

void CInstAllEdit::StartDrag(const CMouseEvent& event)
{
    if (IEngineServices* engine = Engine())
        engine->SetMouseCapture();
    m_dragging = true;
    // The start values are kept because each move is computed from them, not from the previous
    // move, so rounding does not build up.
    m_step = 0;
    m_startFloat = m_float;
    m_startInt = m_int;
    m_dragStart = Gdiplus::PointF(event.x, event.y);
}

void CInstAllEdit::DragStep(const CMouseEvent& event)
{
    const float zoom = GetParent() ? GetParent()->GetZoom() : event.zoom;
    // Multiplying by the zoom makes a step the same distance on screen at any zoom.
    const float dx = (event.x - m_dragStart.X) * zoom / kPixelsPerDragStep;
    const float dy = (event.y - m_dragStart.Y) * zoom / kPixelsPerDragStep;
    // Shift freezes the step found last, so the mouse can wander sideways without changing it.
    // Held from the very start, it keeps the step at 0 and the value does not move.
    if (!Held(VK_SHIFT))
        m_step = SpinnerStep(m_type == kFloat, Held(VK_CONTROL), dx, dy);
    const double steps = std::trunc(double(dy));
    if (m_type == kFloat) {
        // Upward movement has a negative dy and so raises the value: from 2.0 with dy = -3 and a
        // step of 2, the result is 2 + 6 = 8.
        m_float = float(double(m_startFloat) - steps * m_step);
    } else {
        const double t = std::trunc(steps * m_step - 0.5);
        m_int = EditNumberToInt(double(m_startInt) - t);
    }
    PrintText();
    if (IEngineServices* engine = Engine())
        engine->InvalidateComponent(this);
    const CallId id = NextTriggerId();
    // Marked before sending, so a receiver that pulls under this id gets the dragged value and not
    // the input's.
    m_lastFired = id;
    SendTrigger(id);
}

void CInstAllEdit::ToggleBoolean()
{
    // Taken before the flip, since the undo record needs the text from both sides of it.
    const CString before = GetText();
    m_bool = !m_bool;
    PrintText();
    const CallId id = NextTriggerId();
    m_lastFired = id;
    SendTrigger(id);
    // The click becomes an undoable step of the schematic window.
    EditNotifyRecord record;
    record.component = this;
    record.oldText = before;
    record.newText = GetText();
    SendEditRecord(record, true);
}

void CInstAllEdit::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInstEditBase::Draw(graphics, x, y, zoom, drawFlags);
    if (!graphics || !HasSpinner())
        return;
    const Gdiplus::RectF spinner = SpinnerArea();
    const Gdiplus::RectF s =
        ScaleRectF(Gdiplus::RectF(x + spinner.X, y + spinner.Y, spinner.Width, spinner.Height), zoom, true);
    // At 270 degrees the gradient runs upward, from dark at the bottom to light at the top.
    const Gdiplus::LinearGradientBrush fill(s, Gdiplus::Color(kSpinnerDark), Gdiplus::Color(kSpinnerLight), 270.0f);
    graphics->FillRectangle(&fill, s);
    const Gdiplus::Pen outline(Gdiplus::Color(kSpinnerDark), 0.125f * zoom);
    graphics->DrawRectangle(&outline, s);
}

Gdiplus::ARGB* CInstAllEdit::R2L_GetColor(CallId id, int16_t output)
{
    return m_texts.Colour(R2L_GetString(id, output));
}

Gdiplus::Pen* CInstAllEdit::R2L_GetPen(CallId id, float zoom, int16_t output)
{
    return m_texts.Pen(R2L_GetString(id, output), zoom);
}

Gdiplus::Font* CInstAllEdit::R2L_GetFont(CallId id, float zoom, int16_t output)
{
    return m_texts.Font(R2L_GetString(id, output), zoom);
}

Gdiplus::StringFormat* CInstAllEdit::R2L_GetStringFormat(CallId id, int16_t output)
{
    return m_texts.StringFormat(R2L_GetString(id, output));
}

Gdiplus::RectF* CInstAllEdit::R2L_GetArea(CallId id, int16_t output)
{
    return m_texts.Area(R2L_GetString(id, output));
}

std::vector<float>* CInstAllEdit::R2L_GetFloatArray(CallId, int16_t)
{
    // The three list getters use m_string as it stands and pull nothing; new text from the input
    // reaches them only once another path has stored it.
    return m_texts.FloatList(m_string);
}

std::vector<int>* CInstAllEdit::R2L_GetIntArray(CallId, int16_t)
{
    return m_texts.IntList(m_string);
}

std::vector<CString>* CInstAllEdit::R2L_GetStringArray(CallId, int16_t)
{
    return m_texts.StringList(m_string);
}

void CInstAllEdit::L2R_Midi(CallId id, CMidiMessage* message, int16_t)
{
    CString text;
    // A null message, or one that yields no text, leaves the value alone, but the trigger below
    // still goes on.
    if (message && ValueTexts::MidiText(*message, text)) {
        SetText(text);
        FetchFromInput(id);
    }
    SendTrigger(id);
    IEngineServices* engine = Engine();
    if (engine && IsInViewedModule())
        engine->InvalidateComponent(this);
}

void CInstAllEdit::SetInputType(int, int type)
{
    // Input and output share a single type, so changing either side changes both.
    ChangeType(type);
}

void CInstAllEdit::SetOutputType(int, int type)
{
    ChangeType(type);
}

std::vector<int> CInstAllEdit::GetAllowedInputTypes(int16_t)
{
    return {kFloat, kInt, kString, kBoolean};
}

std::vector<int> CInstAllEdit::GetAllowedOutputTypes(int16_t)
{
    return {kFloat, kInt, kString, kBoolean};
}

void CInstAllEdit::ChangeType(int type)
{
    if (type == m_type || (type != kString && type != kFloat && type != kInt && type != kBoolean))
        return;
    const int typeId = type == kFloat ? 11 : type == kInt ? 29 : type == kBoolean ? 406 : 88;
    if (const ITypeRecord* record = ::GetTypeRecord(typeId))
        SetTypeRecord(record);
    // Must precede ApplyText and PrintText, which switch on it: the old text is then read by the
    // new type's rules. A Boolean turned into a String keeps "True".
    m_type = type;
    // A String holding abc becomes a Float 0 showing "0"; nothing is sent.
    ApplyText();
    PrintText();
    TakeString(GetText());
    // Qualified calls retype the base's connectors directly; the overrides here would lead back
    // into ChangeType.
    CInstEditBase::SetInputType(0, type);
    CInstEditBase::SetOutputType(0, type);
}

void CInstAllEdit::PropertyChanged(CallId id, uint8_t)
{
    CPropertiesRelink* relink = GetRelink();
    // An id equal to m_lastFired is this box's own trigger coming back from the module, so reading
    // it again would only echo the value.
    if (!relink || id == m_lastFired)
        return;
    m_lastFired = id;
    switch (m_type) {
    case kFloat:
        m_float = relink->ReadModuleFloat(id);
        break;
    case kInt:
        m_int = relink->ReadModuleInt(id);
        break;
    case kBoolean:
        m_bool = relink->ReadModuleBoolean(id);
        break;
    default:
        TakeString(relink->ReadModuleString(id));
        break;
    }
    PrintText();
    // Only the output is triggered, not SendTrigger: that would also trigger the module the value
    // has just come from.
    if (!m_outputs.empty())
        m_outputs.front()->L2R_TriggerId(id);
    IEngineServices* engine = Engine();
    if (engine && IsInViewedModule())
        engine->InvalidateComponent(this);
}
