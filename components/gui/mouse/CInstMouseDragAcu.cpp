/*
 * Turns captured mouse moves into values that persist between drags, for one axis or for both. The
 * base class sends each left-down, move and left-up to Start, Drag and End, which pull limits and
 * multipliers from the inputs, let DragAxis do the arithmetic and fire the outputs. In pointer
 * mode 1 a move that ends near a work area edge also rebases the axis and sends the pointer back.
 * A set trigger writes the value directly, within the same limits.
 */
#include "components/gui/mouse/CInstMouseDragAcu.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"
#include "platform/mfc/CArchive.h"

using mouse_steps::Fire;
using mouse_steps::FireFresh;
using mouse_steps::PullFloat;
using mouse_steps::PullInt;

namespace {

// Input numbers of one axis: minimum, maximum, multiplier, set.
struct AxisInputs {
    int16_t minimum, maximum, multiplier, set;
};
constexpr AxisInputs kSingleAxis{1, 2, 3, 4};
constexpr AxisInputs kXAxis{1, 2, 3, 4};
constexpr AxisInputs kYAxis{5, 6, 7, 8};

float Coordinate(const CMouseEvent* event, int axis)
{
    return axis == 0 ? event->x : event->y;
}

} // namespace

// The minimum is applied last and so wins when the limits are crossed: value 5 with minimum 10 and
// maximum 0 first becomes 0, then 10.
float ClampDragValue(float value, float minimum, float maximum)
{
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    return value;
}

// The value itself stays as it was, so a new drag continues from where the last one, a set trigger
// or a load left it.
void DragAxis::Begin(float coordinate, float m)
{
    base = value;
    last = coordinate;
    multiplier = m;
    start = coordinate;
    origin = coordinate;
}

void DragAxis::Move(float coordinate, float m, float minimum, float maximum)
{
    // With base 0, start 100 and multiplier 1, coordinate 110 gives 10. If the multiplier is 2 at
    // coordinate 112, base becomes 10 and start 110, so the value is 2 * 2 + 10 = 14 and not 24.
    if (!(m == multiplier)) {
        base = value;
        multiplier = m;
        start = last;
    }
    last = coordinate;
    // The clamp limits the result but not the offset, so an overshoot has to be dragged back
    // first. With base 0, start 100, multiplier 1 and maximum 10, coordinates 130 and 115 both
    // give 10, and 105 gives 5.
    value = ClampDragValue((coordinate - start) * m + base, minimum, maximum);
}

// A drag from 100 to 300 with multiplier 1 and base 0 has the value 200. After the rebase,
// coordinate 103 gives 3 + 200 = 203; without it the value would fall back to 3.
void DragAxis::Rebase()
{
    base = value;
    start = origin;
}

// ---- One axis -----------------------------------------------------------------------

template <int Axis>
void CInstMouseDragAcu<Axis>::Start(CallId id, CMouseEvent* event)
{
    const CallId read = NextTriggerId();
    // The work area is read once per drag, so the edge test in later moves uses the rectangle
    // found here.
    if (IEngineServices* engine = Engine())
        m_work = engine->GetMonitorWorkArea();
    m_axis.Begin(Coordinate(event, Axis), PullFloat(*this, kSingleAxis.multiplier, read));
    event->claimed = true;
    mouse_steps::TakeCapture(*this);
    // Set before output 4 fires, because the base class answers boolean reads with this flag.
    m_dragging = true;
    Fire(*this, 4, id);
    BeginPointer(PullInt(*this, 5, read));
}

template <int Axis>
bool CInstMouseDragAcu<Axis>::PastWorkAreaEdge()
{
    int x = 0;
    int y = 0;
    ReadPointer(&x, &y);
    const int p = Axis == 0 ? x : y;
    const int low = Axis == 0 ? m_work.left : m_work.top;
    const int high = Axis == 0 ? m_work.right : m_work.bottom;
    // With a work area from 0 to 1920, positions 0 and 1916 count as past the edge, while 1 and
    // 1915 do not.
    return p <= low || p > high - 5;
}

template <int Axis>
void CInstMouseDragAcu<Axis>::Drag(CMouseEvent* event)
{
    const CallId read = NextTriggerId();
    const float minimum = PullFloat(*this, kSingleAxis.minimum, read);
    const float maximum = PullFloat(*this, kSingleAxis.maximum, read);
    const float m = PullFloat(*this, kSingleAxis.multiplier, read);
    FireFresh(*this, 1); // the value has not changed yet
    m_axis.Move(Coordinate(event, Axis), m, minimum, maximum);
    // The test follows Move, so the distance covered up to the edge is already in the value when
    // Rebase takes it over as the new base.
    if (PointerMode() == 1 && PastWorkAreaEdge()) {
        m_axis.Rebase();
        ReturnPointer();
    }
    FireFresh(*this, 0);
    FireFresh(*this, 2);
    event->claimed = true;
}

template <int Axis>
void CInstMouseDragAcu<Axis>::End(CallId id, CMouseEvent* event)
{
    mouse_steps::ReleaseCapture(*this);
    for (int16_t output : {1, 0, 2, 3})
        FireFresh(*this, output);
    event->claimed = true;
    // Cleared before output 4 fires, so a boolean read during that trigger finds the drag over.
    m_dragging = false;
    Fire(*this, 4, id);
    EndPointer();
}

template <int Axis>
void CInstMouseDragAcu<Axis>::L2R_TriggerId(CallId id, int16_t input)
{
    if (!CheckNewCallId(id, &m_lastSetId) || input != kSingleAxis.set)
        return;
    // The limits are pulled anew for the set, under the trigger's own id, so they apply outside a
    // drag as well.
    m_axis.value = ClampDragValue(PullFloat(*this, kSingleAxis.set, id),
                                  PullFloat(*this, kSingleAxis.minimum, id),
                                  PullFloat(*this, kSingleAxis.maximum, id));
    Fire(*this, 0, id);
}

template <int Axis>
void CInstMouseDragAcu<Axis>::LoadBin(CArchive& ar, int16_t)
{
    // The loaded value is not clamped here, since limits come from the inputs; the next move or
    // set applies them.
    float value = 0;
    ar >> value;
    m_axis.value = value;
}

template <int Axis>
void CInstMouseDragAcu<Axis>::SaveBin(CArchive& ar)
{
    ar << m_axis.value;
}

// The member bodies are visible in this source alone and the header declares both instantiations
// extern, so other sources link against these two.
template class CInstMouseDragAcu<0>;
template class CInstMouseDragAcu<1>;

// ---- Both axes ----------------------------------------------------------------------

void CInstMouseDragAcuXY::Start(CallId id, CMouseEvent* event)
{
    const CallId read = NextTriggerId();
    if (IEngineServices* engine = Engine())
        m_work = engine->GetMonitorWorkArea();
    m_x.Begin(event->x, PullFloat(*this, kXAxis.multiplier, read));
    m_y.Begin(event->y, PullFloat(*this, kYAxis.multiplier, read));
    event->claimed = true;
    mouse_steps::TakeCapture(*this);
    m_dragging = true;
    Fire(*this, 5, id);
    BeginPointer(PullInt(*this, 9, read));
}

void CInstMouseDragAcuXY::Drag(CMouseEvent* event)
{
    const CallId read = NextTriggerId();
    FireFresh(*this, 2);
    m_x.Move(event->x, PullFloat(*this, kXAxis.multiplier, read), PullFloat(*this, kXAxis.minimum, read),
             PullFloat(*this, kXAxis.maximum, read));
    m_y.Move(event->y, PullFloat(*this, kYAxis.multiplier, read), PullFloat(*this, kYAxis.minimum, read),
             PullFloat(*this, kYAxis.maximum, read));
    // One edge is enough to rebase both axes, because ReturnPointer moves the pointer back in x
    // and y together. Rebasing just the axis at the edge would make the other one jump.
    if (PointerMode() == 1) {
        int px = 0;
        int py = 0;
        ReadPointer(&px, &py);
        if (px <= m_work.left || px > m_work.right - 5 || py <= m_work.top || py > m_work.bottom - 5) {
            m_x.Rebase();
            m_y.Rebase();
            ReturnPointer();
        }
    }
    FireFresh(*this, 0);
    FireFresh(*this, 1);
    FireFresh(*this, 3);
    event->claimed = true;
}

void CInstMouseDragAcuXY::End(CallId id, CMouseEvent* event)
{
    mouse_steps::ReleaseCapture(*this);
    for (int16_t output : {2, 0, 1, 3, 4})
        FireFresh(*this, output);
    event->claimed = true;
    m_dragging = false;
    Fire(*this, 5, id);
    EndPointer();
}

void CInstMouseDragAcuXY::L2R_TriggerId(CallId id, int16_t input)
{
    // Each axis remembers its own last id, so one trigger that reaches both set inputs under the
    // same id still sets both values.
    if (input == kXAxis.set && CheckNewCallId(id, &m_lastSetXId)) {
        m_x.value = ClampDragValue(PullFloat(*this, kXAxis.set, id), PullFloat(*this, kXAxis.minimum, id),
                                   PullFloat(*this, kXAxis.maximum, id));
        Fire(*this, 0, id);
        Fire(*this, 2, id);
    } else if (input == kYAxis.set && CheckNewCallId(id, &m_lastSetYId)) {
        m_y.value = ClampDragValue(PullFloat(*this, kYAxis.set, id), PullFloat(*this, kYAxis.minimum, id),
                                   PullFloat(*this, kYAxis.maximum, id));
        Fire(*this, 1, id);
        Fire(*this, 2, id);
    }
}

float CInstMouseDragAcuXY::R2L_GetFloat(CallId, int16_t output)
{
    return output == 0 ? m_x.value : output == 1 ? m_y.value : 0.0f;
}

void CInstMouseDragAcuXY::LoadBin(CArchive& ar, int16_t)
{
    float x = 0;
    float y = 0;
    // x comes before y, in the order SaveBin writes them; swapping one side alone would exchange
    // the axes of stored schematics.
    ar >> x >> y;
    m_x.value = x;
    m_y.value = y;
}

void CInstMouseDragAcuXY::SaveBin(CArchive& ar)
{
    ar << m_x.value << m_y.value;
}
