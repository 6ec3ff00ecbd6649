// What reaches a Ruby component through its View inputs besides drawing: mouse events,
// the question what lies under the pointer, a changed view area; and what it only passes
// on to its View outputs.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "ruby/component/CInstRubyEdit.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace {

struct CursorName {
    std::string_view name;
    int32_t code;
};
// The names mouseCursor may answer, lower case; any other text is code 0.
constexpr CursorName kCursorNames[] = {
    {"ibeam", 1},        {"pointer", 2},     {"handpointer", 3}, {"move", 4},        {"pointeradd", 5},
    {"pointerdel", 6},   {"smallpointer", 7}, {"resizeew", 8},   {"resizens", 9},    {"handopen", 10},
    {"handclosed", 11},  {"crosshair", 12},  {"deny", 13},       {"hidden", 14},     {"none", 14},
    {"null", 14},
};

// The name comes in by value, so lowering it in place leaves the caller's text alone: "IBeam"
// becomes "ibeam" and gives 1, "arrow" has no entry and gives 0.
int32_t CursorCodeOfName(std::string name)
{
    // tolower is defined only for unsigned char values and EOF, so a byte above 127 must not
    // arrive as a negative char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const CursorName& entry : kCursorNames)
        if (entry.name == name)
            return entry.code;
    return 0;
}

// The point is measured from the area's own corner, so the area's X and Y play no part. The far
// edges are outside: with a width of 4, x = 3.9 is in and x = 4 is out. A null area holds no
// point.
bool Inside(const Gdiplus::RectF* area, float x, float y)
{
    return area && x >= 0 && x < area->Width && y >= 0 && y < area->Height;
}

struct MouseMethod {
    int kind;
    const char* method;
    bool always; // delivered without asking whether the point hits
};
// The captured kinds skip the hit test, so a drag that began on the component still gets its moves
// and its release after the pointer has left the shape. A kind without a row here is not delivered
// as a plain mouse call.
constexpr MouseMethod kMouseMethods[] = {
    {mouseLDown, "mouseLDown", false},          {mouseLUp, "mouseLUp", false},
    {mouseLUpCaptured, "mouseLUpCaptured", true}, {mouseMove, "mouseMove", false},
    {mouseMoveCaptured, "mouseMoveCaptured", true}, {mouseRDown, "mouseRDown", false},
    {mouseRUp, "mouseRUp", false},              {mouseLDouble, "mouseLDouble", false},
    {mouseRDouble, "mouseRDouble", false},      {mouseWheel, "mouseWheel", false},
    {mouseWheelCaptured, "mouseWheelCaptured", true},
};

} // namespace

// Without anyInt only the integer 1 is a yes, so 2 is a no; with it every integer but 0 is a yes.
// Any type other than boolean and integer is a no.
bool CInstRubyEdit::AnswersTrue(const CRubyArg& answer, bool anyInt)
{
    if (answer.GetType() == ctBoolean)
        return answer.GetBoolean();
    if (answer.GetType() == ctInt)
        return anyInt ? answer.GetInt() != 0 : answer.GetInt() == 1;
    return false;
}

// An index out of range still makes a reference, only with an empty label.
CRubyArg CInstRubyEdit::ConnectorArgument(int input)
{
    const bool known = input >= 0 && input < GetInputCount();
    return CRubyArg::ConnectorRef(input, known ? m_inputs[size_t(input)]->GetLabel() : CString());
}

// Goes through the outputs in their order and stops at the first for which the callback returns
// true. A callback that must reach every View output therefore returns false.
template <class Each>
bool CInstRubyEdit::ForEachViewOutput(Each each)
{
    for (CConnectorOut* output : m_outputs)
        if (output->GetType() == ctView && each(*output))
            return true;
    return false;
}

// A call that fails counts as a no, and its answer is not looked at.
bool CInstRubyEdit::CallForAnswer(const char* method, std::initializer_list<CRubyArg> arguments, bool anyInt)
{
    CRubyArg answer;
    return CallRubyMethod(CString(method), arguments, &answer) && AnswersTrue(answer, anyInt);
}

// What is connected to the View outputs comes first; the component's own code sees only an event
// that none of them has handled.
void CInstRubyEdit::L2R_Mouse(CallId id, CMouseEvent* event, int16_t input)
{
    if (!event)
        return;
    ForEachViewOutput([&](CConnectorOut& output) {
        output.L2R_Mouse(id, event);
        return event->handled;
    });
    if (event->handled || m_rubyOff || NIL_P(GetRubyValue(colObject)))
        return;
    CConnectorIn* view = ViewInput(input);
    if (!view)
        return;
    // A range test: it holds only while the drag kinds stay next to each other in the enumeration,
    // with mouseDragOver first and mouseDrop last.
    if (event->kind >= mouseDragOver && event->kind <= mouseDrop) {
        DeliverDragAndDrop(id, *event, input, *view);
        return;
    }
    const auto entry = std::find_if(std::begin(kMouseMethods), std::end(kMouseMethods),
                                    [&](const MouseMethod& m) { return m.kind == event->kind; });
    if (entry == std::end(kMouseMethods))
        return;
    // Done before the hit test below, which would return early for a point that misses and so
    // swallow the leave.
    if (event->kind == mouseMove || event->kind == mouseMoveCaptured)
        TrackMouseEnterLeave(id, *event, input, *view);
    // The hit test runs the script's isInMousePoint and, on a hit, mouseCursor and mouseTooltip
    // too, all before the event's own method. A hit on something behind a View output also lets
    // the event through.
    if (!entry->always) {
        Gdiplus::PointF point(event->x, event->y);
        if (!L2R_GetMousePositionInfo(id, &point, input))
            return;
    }
    const CRubyArg connector = ConnectorArgument(input);
    const bool wheel = event->kind == mouseWheel || event->kind == mouseWheelCaptured;
    const bool handled =
        wheel ? CallForAnswer(entry->method, {connector, CRubyArg::Float(event->x), CRubyArg::Float(event->y),
                                              CRubyArg::Float(event->wheel)})
              : CallForAnswer(entry->method, {connector, CRubyArg::Float(event->x), CRubyArg::Float(event->y)});
    if (handled)
        event->handled = true;
}

// m_dragOver remembers whether the script accepted the last drag-over, and decides whether it
// hears of the drag moving out of the area.
void CInstRubyEdit::DeliverDragAndDrop(CallId id, CMouseEvent& event, int input, CConnectorIn& view)
{
    const bool inside = Inside(view.R2L_GetViewArea(id), event.x, event.y);
    const auto call = [&](const char* method) {
        return CallForAnswer(method, {ConnectorArgument(input), CRubyArg::Float(event.x), CRubyArg::Float(event.y),
                                      CRubyArg::StringArray(event.files)});
    };
    switch (event.kind) {
    case mouseDrop:
        if (inside && call("mouseDrop"))
            event.handled = true;
        m_dragOver = false;
        break;
    // Delivered without regard to the point, which may already lie outside.
    case mouseDragLeave:
        if (call("mouseDragLeave"))
            event.handled = true;
        m_dragOver = false;
        break;
    default: // drag over
        if (inside) {
            // A refused drag leaves the flag false, so moving out of the area afterwards calls
            // nothing. After an accepted one, the first point outside calls mouseDragLeave once
            // and clears the flag.
            m_dragOver = call("mouseDragOver");
            if (m_dragOver)
                event.handled = true;
        } else if (m_dragOver) {
            call("mouseDragLeave");
            m_dragOver = false;
        }
        break;
    }
}

// Compares the point with the whole view area, not with the script's own shape, and calls only
// when the side changes. Without an area the remembered side stays as it was.
void CInstRubyEdit::TrackMouseEnterLeave(CallId id, const CMouseEvent& event, int input, CConnectorIn& view)
{
    const Gdiplus::RectF* area = view.R2L_GetViewArea(id);
    if (!area)
        return;
    const bool inside = Inside(area, event.x, event.y);
    if (inside == m_mouseInside)
        return;
    m_mouseInside = inside;
    CallRubyMethod(CString(inside ? "mouseEnter" : "mouseLeave"), {ConnectorArgument(input)});
}

// The result points to an object this component keeps or one from further along the View outputs.
// The component's own is overwritten by its next hit, so a caller must not hold on to it.
PanelHitInfo* CInstRubyEdit::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input)
{
    if (!point)
        return nullptr;
    PanelHitInfo* behind = nullptr;
    // Asked from last to first, the reverse of the order L2R_Draw uses, so what was painted last,
    // and so lies on top, answers first.
    for (auto output = m_outputs.rbegin(); output != m_outputs.rend() && !behind; ++output)
        if ((*output)->GetType() == ctView)
            behind = (*output)->L2R_GetMousePositionInfo(id, point);
    if (behind)
        return behind;
    if (m_rubyOff || NIL_P(GetRubyValue(colObject)) || input < 0 || input >= GetInputCount())
        return nullptr;
    const CRubyArg connector = ConnectorArgument(input);
    const CRubyArg x = CRubyArg::Float(point->X), y = CRubyArg::Float(point->Y);
    if (!CallForAnswer("isInMousePoint", {connector, x, y}, true))
        return nullptr;
    // Reset first, or a failed call or an answer of another type would leave the cursor of an
    // earlier hit.
    m_positionInfo.cursor = 0;
    CRubyArg answer;
    if (CallRubyMethod(CString("mouseCursor"), {connector, x, y}, &answer)) {
        if (answer.GetType() == ctInt)
            m_positionInfo.cursor = answer.GetInt();
        else if (answer.GetType() == ctString)
            m_positionInfo.cursor = CursorCodeOfName(std::string(answer.GetText()));
    }
    // Emptied so that a text answered by mouseCursor cannot be taken for the tooltip.
    answer = CRubyArg();
    const bool tip = CallRubyMethod(CString("mouseTooltip"), {connector, x, y}, &answer);
    m_positionInfo.tooltip = tip && answer.GetType() == ctString ? answer.GetText() : CString();
    return &m_positionInfo;
}

// The component's own script hears of the new size first. The outputs are told even when Ruby is
// off or no area is known.
void CInstRubyEdit::L2R_ViewAreaChanged(CallId id, int16_t input)
{
    if (CConnectorIn* view = input >= 0 && input < GetInputCount() ? m_inputs[size_t(input)] : nullptr) {
        if (const Gdiplus::RectF* area = view->R2L_GetViewArea(id); area && !m_rubyOff)
            CallRubyMethod(CString("viewSize"), {ConnectorArgument(input), CRubyArg::Float(area->X),
                                                 CRubyArg::Float(area->Y), CRubyArg::Float(area->Width),
                                                 CRubyArg::Float(area->Height)});
    }
    ForEachViewOutput([&](CConnectorOut& output) {
        output.L2R_ViewAreaChanged(id);
        return false;
    });
}

void CInstRubyEdit::L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t)
{
    ForEachViewOutput([&](CConnectorOut& output) {
        output.L2R_GetGuiItems(id, items);
        return false;
    });
}

void CInstRubyEdit::L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t)
{
    ForEachViewOutput([&](CConnectorOut& output) {
        output.L2R_GetWirelessOuts(id, list);
        return false;
    });
}
