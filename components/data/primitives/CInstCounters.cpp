/*
 * Counts, loops and watches integers in response to triggers, keeping the result in a member that
 * receivers pull afterwards. State is therefore updated before the output that announces it fires.
 * The up/down counter also caches its bounds, mode and reset value, refreshing each when its input
 * is triggered or edited. Calls made along the way mostly take new ids from NextTriggerId, so
 * receivers that act once per call id treat them as separate events.
 */
#include "components/data/primitives/CInstCounters.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int16_t kCounterStoresCountVersion = 75;
constexpr int16_t kUpDownStoresBoundsVersion = 102;
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
// Stands in for the maximum while that input has no link.
constexpr int32_t kUnlinkedMaximum = kIntMax - 1;
constexpr int kLimitedLoopValues = 1000;

// Connector positions. The order matters: UpdateInputProperties treats everything from kMaximum up
// as a parameter.
enum UpDownInput : int16_t { kStep = 0, kReset, kMaximum, kMinimum, kMode, kResetValue };
enum UpDownOutput : int { kCountOut = 0, kReachedMax, kReachedMin };

int32_t PullIntAt(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetInt(id) : 0;
}

bool IsLinked(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->GetLinkCount() > 0;
}

void FireAt(CInst& component, int output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

} // namespace

// ---- Counter -------------------------------------------------------------------------

void CInstCounter::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion < kCounterStoresCountVersion)
        return;
    INT count = 0;
    ar >> count;
    m_count = count;
}

void CInstCounter::SaveBin(CArchive& ar) { ar << INT(m_count); }

int CInstCounter::R2L_GetInt(CallId, int16_t) { return m_count; }

void CInstCounter::L2R_TriggerId(CallId id, int16_t input)
{
    // The id is passed by pointer, so the trigger sent below carries whatever this call leaves in
    // it.
    RenewCallId(&id);
    if (input == 0)
        m_count = m_count == kIntMax ? 0 : m_count + 1;
    else if (input == 1)
        m_count = 0;
    // Fires even if the count did not change, as on a reset at 0.
    FireAt(*this, 0, id);
}

// ---- Up/down counter -------------------------------------------------------------------

CInstCounterUpDown::CInstCounterUpDown(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

void CInstCounterUpDown::LoadBin(CArchive& ar, int16_t fileVersion)
{
    INT count = 0;
    BYTE goingUp = 0;
    ar >> count >> goingUp;
    // These files end after the count and direction, so the bounds have to come from the inputs,
    // which OnAttach reads later.
    if (fileVersion < kUpDownStoresBoundsVersion) {
        m_count = count;
        m_goingUp = goingUp ? 1 : 0;
        m_readInputsOnAttach = 1;
        return;
    }
    INT maximum = 0, minimum = 0, mode = 0, resetValue = 0;
    ar >> maximum >> minimum >> mode >> resetValue;
    m_count = count;
    m_goingUp = goingUp ? 1 : 0;
    m_max = maximum;
    m_min = minimum;
    m_mode = mode;
    m_resetValue = resetValue;
}

void CInstCounterUpDown::SaveBin(CArchive& ar)
{
    ar << INT(m_count) << BYTE(m_goingUp) << INT(m_max) << INT(m_min) << INT(m_mode)
       << INT(m_resetValue);
}

void CInstCounterUpDown::OnAttach()
{
    CInst::OnAttach();
    if (!m_readInputsOnAttach)
        return;
    // Both bounds must be in place before the reset value, because Clamp uses them.
    m_max = PullIntAt(*this, kMaximum, NextTriggerId());
    m_min = PullIntAt(*this, kMinimum, NextTriggerId());
    m_mode = PullIntAt(*this, kMode, NextTriggerId());
    m_resetValue = Clamp(PullIntAt(*this, kResetValue, NextTriggerId()));
}

void CInstCounterUpDown::UpdateInputProperties(int16_t input)
{
    // Editing a parameter acts like a trigger at that input; step and reset are left out so that
    // an edit there does not move the count.
    if (input >= kMaximum)
        L2R_TriggerId(NextTriggerId(), input);
}

int CInstCounterUpDown::R2L_GetInt(CallId, int16_t) { return m_count; }

// The maximum is applied last and wins if the bounds cross: minimum 10 and maximum 5 give 5 for
// any v.
int32_t CInstCounterUpDown::Clamp(int32_t v) const { return std::min(m_max, std::max(v, m_min)); }

// Looks at the link first: an input without one yields the given default, not the connector's own
// value.
int32_t CInstCounterUpDown::PullParameter(int input, int32_t unlinked)
{
    return IsLinked(*this, input) ? PullIntAt(*this, input, NextTriggerId()) : unlinked;
}

void CInstCounterUpDown::Fire(int output) { FireAt(*this, output, NextTriggerId()); }

void CInstCounterUpDown::StepUp()
{
    int32_t old = m_count;
    // The test for the largest int comes first because m_count + 1 would overflow there.
    m_count = m_count == kIntMax ? kIntMax : std::min(m_max, m_count + 1);
    // Fires on arrival only. With maximum 10, the step from 9 to 10 fires; the next leaves 10 in
    // place and is silent.
    if (m_count == m_max && old != m_max)
        Fire(kReachedMax);
}

void CInstCounterUpDown::StepDown()
{
    int32_t old = m_count;
    m_count = m_count == kIntMin ? kIntMin : std::max(m_min, m_count - 1);
    if (m_count == m_min && old != m_min)
        Fire(kReachedMin);
}

// Mode 0 counts up, 1 down, and 2 back and forth; any other mode ignores the step. In mode 2 with
// bounds 0 and 2, starting at 0 upwards, the count runs 1, 2, 1, 0, 1, turning as it meets a
// bound.
void CInstCounterUpDown::Step()
{
    switch (m_mode) {
    case 0: StepUp(); break;
    case 1: StepDown(); break;
    case 2:
        if (m_goingUp) {
            StepUp();
            if (m_count >= m_max)
                m_goingUp = 0;
        } else {
            StepDown();
            if (m_count <= m_min)
                m_goingUp = 1;
        }
        break;
    default: return;
    }
    // A step limits only the side it moves towards, so a count beyond the other bound is brought
    // in here: -5 with minimum 0 steps up to -4 and is then set to 0.
    if (m_count > m_max)
        m_count = m_max;
    if (m_count < m_min)
        m_count = m_min;
}

void CInstCounterUpDown::Reset()
{
    int32_t old = m_count;
    m_count = m_resetValue;
    // A bound output fires only if the reset moved the count. The minimum is tested first, so
    // equal bounds fire that output alone.
    if (m_count != old) {
        if (m_count == m_min)
            Fire(kReachedMin);
        else if (m_count == m_max)
            Fire(kReachedMax);
    }
    if (m_mode == 2)
        m_goingUp = 1;
}

void CInstCounterUpDown::ReadResetValue() { m_resetValue = PullParameter(kResetValue, m_min); }

void CInstCounterUpDown::ReadMaximum()
{
    m_max = PullParameter(kMaximum, kUnlinkedMaximum);
    // Pulled again, not reused, since the stored value may have been cut by the previous bound: a
    // linked reset value of 8 held at 5 under maximum 5 returns to 8 when the maximum becomes 10.
    ReadResetValue();
    m_count = Clamp(m_count);
    m_resetValue = Clamp(m_resetValue);
}

void CInstCounterUpDown::ReadMinimum()
{
    m_min = PullParameter(kMinimum, 0);
    // Comes after the new minimum is stored, because an unlinked reset value takes the minimum.
    ReadResetValue();
    m_count = Clamp(m_count);
    m_resetValue = Clamp(m_resetValue);
}

void CInstCounterUpDown::L2R_TriggerId(CallId id, int16_t input)
{
    RenewCallId(&id);
    int32_t old = m_count;
    switch (input) {
    case kStep: Step(); break;
    case kReset: Reset(); break;
    case kMaximum: ReadMaximum(); break;
    case kMinimum: ReadMinimum(); break;
    // Mode and reset value cannot change the count, so both cases return without reaching the
    // count output.
    case kMode: m_mode = PullIntAt(*this, kMode, NextTriggerId()); return;
    case kResetValue:
        ReadResetValue();
        m_resetValue = Clamp(m_resetValue);
        return;
    default: return;
    }
    // Follows any bound output fired above. A moved bound counts too: lowering the maximum to 5
    // with the count at 8 sets it to 5 and fires.
    if (m_count != old)
        FireAt(*this, kCountOut, id);
}

// ---- Loop ----------------------------------------------------------------------------

int CInstIntLoop::R2L_GetInt(CallId, int16_t) { return m_value; }

void CInstIntLoop::L2R_TriggerId(CallId id, int16_t input)
{
    // The flag drops a start trigger that comes back from the loop's own outputs, which would
    // otherwise nest a second run inside the first.
    if (input != 2 || m_running)
        return;
    m_running = 1;
    CConnectorIn* unlimited = GetInputConnector(3);
    m_unlimited = unlimited && unlimited->R2L_GetBoolean(id) ? 1 : 0;
    int64_t count = PullIntAt(*this, 0, NextTriggerId());
    int64_t first = PullIntAt(*this, 1, NextTriggerId());
    // The bound in 64 bits so that v never wraps past the largest int.
    int64_t end = std::min<int64_t>(first + count, int64_t(kIntMax) + 1);
    // Unless input 3 is true, a run stops after 1000 values: first 5 and count 5000 give 5 to
    // 1004.
    if (!m_unlimited)
        end = std::min<int64_t>(end, first + kLimitedLoopValues);
    // A count of 0 or less runs no pass, yet output 2 still fires below. Starting at 2147483640
    // with count 100, the last value is 2147483647.
    for (int64_t v = first; v < end; ++v) {
        m_value = int32_t(v);
        // New ids on each pass: under a single id, a receiver that passes each id on once would
        // see only the first value.
        FireAt(*this, 0, NextTriggerId());
        FireAt(*this, 1, NextTriggerId());
    }
    FireAt(*this, 2, NextTriggerId());
    m_running = 0;
}

// ---- Transition ------------------------------------------------------------------------

CInstIntTransition::CInstIntTransition(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

void CInstIntTransition::OnAttach()
{
    CInst::OnAttach();
    // Gives the first trigger a previous value to compare with, namely the input as it was when
    // attached.
    m_lastValue = PullIntAt(*this, 0, NextTriggerId());
}

void CInstIntTransition::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    int32_t from = PullIntAt(*this, 1, NextTriggerId());
    int32_t to = PullIntAt(*this, 2, NextTriggerId());
    int32_t value = PullIntAt(*this, 0, NextTriggerId());
    // With from 0 and to 1, a trigger that finds 1 after 0 fires; the next one finding 1 does not,
    // as the last value is now 1. Steps between triggers go unseen.
    if (m_lastValue == from && value == to)
        FireAt(*this, 0, id);
    // Stored whether or not it fired, so each trigger is compared with the one just before it.
    m_lastValue = value;
}
