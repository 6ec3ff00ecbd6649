/*
 * Holds Float arrays that are edited point by point, drawn with a pen, or filled as a history of
 * recent values. Triggers resize or edit the array, and the other inputs are only pulled while a
 * trigger is handled, or, for the history's order flag, when the array is read. The graph and the
 * drawn array fire only when something really changed, while the history fires for every added
 * value. The history keeps a second, reversed copy that has to be rebuilt after each change.
 */
#include "components/data/arrays/CInstDrawnArrays.h"

#include "components/data/base/DataLimits.h"
#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "components/data/base/StoredArray.h"
#include "engine/protocol/services/EngineServices.h"

#include <algorithm>

namespace {

// Unequal, or a NaN on either side.
bool ElementChanged(float before, float after)
{
    // Written as a negated equality so that NaN counts as changed; a plain != does the same, but
    // comparing with < or > would miss it.
    return !(before == after);
}

// Both arrays must have the same length, since only the first one's size bounds the loop. A NaN at
// the same place in both still makes them unequal.
bool AllEqual(const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (ElementChanged(a[i], b[i]))
            return false;
    return true;
}

// A size from input 0; negative sizes and those above the element cap are refused (-1).
int64_t PullAllowedSize(CInst& component, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(0);
    const int64_t size = in ? in->R2L_GetInt(id) : 0;
    return IsAllowedElementCount(size) ? size : -1;
}

template <class Sequence> void AppendLoaded(CArchive& ar, Sequence& values)
{
    // The elements go after those already held; only an empty array ends up equal to the saved
    // one.
    std::vector<float> loaded = ReadStoredArray<float>(ar);
    values.insert(values.end(), loaded.begin(), loaded.end());
}

} // namespace

CInstCustomGraph::CInstCustomGraph(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

bool CInstCustomGraph::Resize()
{
    const int64_t size = PullAllowedSize(*this, NextTriggerId());
    // Unlike the drawn array, the graph refuses size 0, so this input can never empty it.
    if (size <= 0 || size_t(size) == m_values.size())
        return false;
    return TryChange([&] { m_values.resize(size_t(size)); });
}

bool CInstCustomGraph::SetPoint()
{
    IEngineServices* engine = Engine();
    // Triggers that arrive while a schematic loads must not overwrite the stored points.
    if (engine && engine->IsLoading())
        return false;
    CConnectorIn* indexIn = GetInputConnector(1);
    CConnectorIn* valueIn = GetInputConnector(2);
    const int index = indexIn ? indexIn->R2L_GetInt(NextTriggerId()) : 0;
    const float value = valueIn ? valueIn->R2L_GetFloat(NextTriggerId()) : 0.0f;
    if (index < 0 || size_t(index) >= m_values.size() || !ElementChanged(m_values[size_t(index)], value))
        return false;
    m_values[size_t(index)] = value;
    return true;
}

void CInstCustomGraph::L2R_TriggerId(CallId, int16_t input)
{
    // Inputs 1 and 2 do nothing when triggered; SetPoint pulls them when input 3 fires.
    const bool changed = (input == 0 && Resize()) || (input == 3 && SetPoint());
    if (changed)
        FireOutputs(*this, NextTriggerId(), {0});
}

void CInstCustomGraph::OnAttach()
{
    CInst::OnAttach();
    // Announces the array once attached, so that consumers can pull it without waiting for an
    // edit.
    FireOutputs(*this, NextTriggerId(), {0});
}

void CInstCustomGraph::SaveBin(CArchive& ar)
{
    WriteStoredArray(ar, m_values);
}

void CInstCustomGraph::LoadBin(CArchive& ar, int16_t)
{
    m_values = ReadStoredArray<float>(ar);
}

bool CInstFloatArrayDraw::Resize(CallId id)
{
    const int64_t size = PullAllowedSize(*this, id);
    // Size 0 is accepted here and empties the array. A stroke in progress keeps its start index,
    // which may now lie past the end; Draw checks each index for that reason.
    if (size < 0 || size_t(size) == m_values.size())
        return false;
    return TryChange([&] { m_values.resize(size_t(size)); });
}

// The index input raised to 0, then lowered to the last element (-1 for an empty array).
int64_t CInstFloatArrayDraw::PullClampedIndex(CallId id)
{
    CConnectorIn* in = GetInputConnector(1);
    const int64_t index = std::max(0, in ? in->R2L_GetInt(id) : 0);
    return std::min(index, int64_t(m_values.size()) - 1);
}

bool CInstFloatArrayDraw::Draw(CallId id)
{
    CConnectorIn* penIn = GetInputConnector(3);
    CConnectorIn* valueIn = GetInputConnector(2);
    const bool pen = penIn && penIn->R2L_GetBoolean(id);
    // Pen down starts a stroke at the current point, so this first trigger has equal start and end
    // and sets a single element. Pen up ends the stroke without drawing.
    if (pen && !m_penDown) {
        m_startIndex = PullClampedIndex(id);
        m_startValue = valueIn ? valueIn->R2L_GetFloat(id) : 0.0f;
        m_drawing = m_penDown = true;
    } else if (!pen && m_penDown) {
        m_drawing = m_penDown = false;
    }
    if (!m_drawing)
        return false;
    const float e = valueIn ? valueIn->R2L_GetFloat(id) : 0.0f;
    const int64_t k = PullClampedIndex(id);
    const int64_t h = m_startIndex;
    const float p = m_startValue;
    // Drawn on a copy, so that the result can be compared with the old array. If the copy fails,
    // the start point stays and the next segment begins from there.
    std::vector<float> drawn;
    if (!TryChange([&] { drawn = m_values; }))
        return false;
    const int64_t n = int64_t(drawn.size());
    auto inside = [n](int64_t i) { return i >= 0 && i < n; };
    if (h == k) {
        if (inside(k))
            drawn[size_t(k)] = e;
    } else {
        const float slope = (e - p) / float(k - h);
        // The line runs from h towards k and leaves k to the next segment, which starts there.
        // From index 2, value 0 to index 5, value 3 the slope is 1, and elements 2, 3, 4 become 0,
        // 1, 2. Leftwards, from index 5, value 3 to index 2, value 0, h + k - i visits 5, 4, 3 and
        // writes 3, 2, 1.
        for (int64_t i = std::min(h, k); i < std::max(h, k); ++i) {
            if (h < k && inside(i))
                drawn[size_t(i)] = float(i - h) * slope + p;
            else if (h > k && inside(h + k - i))
                drawn[size_t(h + k - i)] = p - float(i - k) * slope;
        }
    }
    // Moved on even when the segment changes no element, so that the stroke stays connected.
    m_startIndex = k;
    m_startValue = e;
    if (AllEqual(drawn, m_values))
        return false;
    m_values.swap(drawn);
    return true;
}

// Cut or padded with zeros to the current length; nothing fires.
void CInstFloatArrayDraw::TakeArray(CallId id)
{
    const std::vector<float>* input = PullNumberArray<float>(GetInputConnector(5), id);
    // Without input elements the array is kept, not zeroed.
    if (!input || input->empty())
        return;
    const size_t copied = std::min(input->size(), m_values.size());
    // Copied apart first: the input may answer with this very array.
    std::vector<float> taken;
    if (!TryChange([&] { taken.assign(input->begin(), input->begin() + ptrdiff_t(copied)); }))
        return;
    // Written in place, so the length never changes: {1, 2} taken into 4 elements gives {1, 2, 0,
    // 0}.
    std::copy(taken.begin(), taken.end(), m_values.begin());
    std::fill(m_values.begin() + ptrdiff_t(copied), m_values.end(), 0.0f);
}

void CInstFloatArrayDraw::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 5) {
        TakeArray(id);
        return;
    }
    const bool changed = (input == 0 && Resize(id)) || (input == 4 && Draw(id));
    if (changed)
        FireOutputs(*this, id, {0});
}

void CInstFloatArrayDraw::SaveBin(CArchive& ar)
{
    WriteStoredArray(ar, m_values);
}

void CInstFloatArrayDraw::LoadBin(CArchive& ar, int16_t)
{
    AppendLoaded(ar, m_values);
}

// m_values runs from newest to oldest and this is its mirror. If memory runs out the mirror
// becomes empty, so it never shows outdated values.
void CInstFloatArrayHistory::RebuildOldestFirst()
{
    if (!TryChange([&] { m_oldestFirst.assign(m_values.rbegin(), m_values.rend()); }))
        m_oldestFirst.clear();
}

// Growth adds zeros on the oldest side and fires with the trigger's id; shrinking drops
// the oldest values and fires with a renewed id.
void CInstFloatArrayHistory::Resize(CallId id)
{
    const int64_t size = PullAllowedSize(*this, id);
    const size_t before = m_values.size();
    // The oldest values are at the back, so a plain resize adds or drops elements on that side.
    if (size >= 0 && size_t(size) != before && TryChange([&] { m_values.resize(size_t(size)); })) {
        RebuildOldestFirst();
        if (m_values.size() < before)
            RenewCallId(&id);
        FireOutputs(*this, id, {0});
        return;
    }
    RebuildOldestFirst();
}

void CInstFloatArrayHistory::Add(CallId id)
{
    CConnectorIn* in = GetInputConnector(1);
    const float value = in ? in->R2L_GetFloat(id) : 0.0f;
    // The check is needed because end() - 1 is invalid for an empty array. The outputs fire even
    // then.
    if (!m_values.empty()) {
        // Copied from the back because the ranges overlap; a forward copy would repeat the first
        // element. Adding 4 to {3, 2, 1} gives {4, 3, 2}, read oldest first as {2, 3, 4}.
        std::copy_backward(m_values.begin(), m_values.end() - 1, m_values.end());
        m_values[0] = value;
    }
    RebuildOldestFirst();
    RenewCallId(&id);
    FireOutputs(*this, id, {0});
}

void CInstFloatArrayHistory::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 0)
        Resize(id);
    else if (input == 2)
        Add(id);
}

std::vector<float>* CInstFloatArrayHistory::R2L_GetFloatArray(CallId id, int16_t)
{
    // The order is chosen at each pull, so switching input 3 needs no trigger or rebuild.
    CConnectorIn* in = GetInputConnector(3);
    return in && in->R2L_GetBoolean(id) ? &m_oldestFirst : &m_values;
}

void CInstFloatArrayHistory::SaveBin(CArchive& ar)
{
    WriteStoredArray(ar, m_values);
}

void CInstFloatArrayHistory::LoadBin(CArchive& ar, int16_t)
{
    AppendLoaded(ar, m_values);
    // Only the newest-first array is saved, so the mirror has to be made again here.
    RebuildOldestFirst();
}
