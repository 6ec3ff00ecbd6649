#include "components/data/arrays/CInstArrayReshaping.h"

#include "components/data/base/DataLimits.h"
#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"

#include <algorithm>

namespace {

// The neighbours of position w of an input of m elements, wrapped or clamped, so that no
// read leaves the input however far the accumulated position has drifted.
struct Neighbours {
    int64_t m;
    bool wrap;
    int64_t At(int64_t i) const { return wrap ? ((i % m) + m) % m : std::clamp<int64_t>(i, 0, m - 1); }
    int64_t Wrapped(int64_t i) const { return ((i % m) + m) % m; }
};

float Cubic(float y0, float y1, float y2, float y3, float x)
{
    return ((2 * y2 + y0 - (5 * y1 + y3) * 0.5f + ((y1 - y2) * 3 - y0 + y3) * 0.5f * x) * x +
            (y2 - y0) * 0.5f) * x + y1;
}

} // namespace

void ResampleInto(const std::vector<float>& input, int mode, bool wrap, std::vector<float>& output)
{
    const int64_t m = int64_t(input.size());
    const int64_t size = int64_t(output.size());
    output[0] = input[0];
    if (size <= 1)
        return;
    const float u = wrap ? 0.0f : -1.0f;
    const float step = (float(m) + u) / (float(size) + u);
    const Neighbours at{m, wrap};
    float p = 0.0f;
    for (int64_t j = 0; j < size; ++j, p += step) {
        const int64_t w = at.At(int64_t(p));
        const float x = p - float(int64_t(p));
        if (mode == 0) {
            output[size_t(j)] = input[size_t(at.Wrapped(int64_t(p + 0.5f)))];
        } else if (mode == 1) {
            const float a = input[size_t(w)];
            const float b = input[size_t(at.Wrapped(w + 1))];
            output[size_t(j)] = (b - a) * x + a;
        } else {
            const float y0 = input[size_t(at.At(w - 1))];
            output[size_t(j)] = Cubic(y0, input[size_t(w)], input[size_t(at.At(w + 1))],
                                      input[size_t(at.At(w + 2))], x);
        }
    }
}

CInstFloatArrayResample::CInstFloatArrayResample(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

// A negative size counts as 0, and so does one above the element cap.
int CInstFloatArrayResample::PullSize(CallId id)
{
    CConnectorIn* in = GetInputConnector(1);
    const int size = std::max(0, in ? in->R2L_GetInt(id) : 0);
    return IsAllowedElementCount(size) ? size : 0;
}

int CInstFloatArrayResample::PullMode(CallId id)
{
    CConnectorIn* in = GetInputConnector(2);
    return std::clamp(in ? in->R2L_GetInt(id) : 0, 0, 2);
}

bool CInstFloatArrayResample::PullWrap(CallId id)
{
    CConnectorIn* in = GetInputConnector(3);
    return in && in->R2L_GetBoolean(id);
}

void CInstFloatArrayResample::Compute(CallId id)
{
    const std::vector<float>* input = PullNumberArray<float>(GetInputConnector(0), id);
    m_size = PullSize(id);
    m_mode = PullMode(id);
    m_wrap = PullWrap(id);
    std::vector<float> result;
    if (!input || m_size == 0 || !TryChange([&] { result.assign(size_t(m_size), 0.0f); })) {
        m_values.clear();
        return;
    }
    if (!input->empty())
        ResampleInto(*input, m_mode, m_wrap, result);
    m_values = std::move(result);
    RenewCallId(&id);
    FireOutputs(*this, id, {0});
}

void CInstFloatArrayResample::L2R_TriggerId(CallId id, int16_t input)
{
    const bool unchanged = (input == 1 && PullSize(id) == m_size) ||
                           (input == 2 && PullMode(id) == m_mode) ||
                           (input == 3 && PullWrap(id) == m_wrap);
    if (input >= 0 && input <= 3 && !unchanged)
        Compute(id);
}

void CInstFloatArrayResample::OnAttach()
{
    CInst::OnAttach();
    Compute(NextTriggerId());
}

CInstFloatArraySection::CInstFloatArraySection(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

int CInstFloatArraySection::PullLength(CallId id)
{
    CConnectorIn* in = GetInputConnector(1);
    return in ? in->R2L_GetInt(id) : 0;
}

void CInstFloatArraySection::Compute(CallId id)
{
    m_values.clear();
    const std::vector<float>* input = PullNumberArray<float>(GetInputConnector(0), id);
    if (!input || size_t(m_start) >= input->size())
        return;
    const int64_t end = std::min<int64_t>(int64_t(input->size()), int64_t(m_start) + m_length);
    if (!TryChange([&] { m_values.assign(input->begin() + m_start, input->begin() + end); }))
        return;
    RenewCallId(&id);
    FireOutputs(*this, id, {0});
}

void CInstFloatArraySection::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 1) {
        const int length = PullLength(id);
        if (length == m_length)
            return;
        m_length = length > 0 ? length : 1;
    } else if (input == 2) {
        CConnectorIn* in = GetInputConnector(2);
        const int start = in ? in->R2L_GetInt(id) : 0;
        if (start == m_start || start < 0)
            return;
        m_start = start;
    } else if (input != 0) {
        return;
    }
    Compute(id);
}

void CInstFloatArraySection::OnAttach()
{
    CInst::OnAttach();
    const CallId id = NextTriggerId();
    const int length = PullLength(id);
    m_length = length > 0 ? length : 1;
    CConnectorIn* in = GetInputConnector(2);
    const int start = in ? in->R2L_GetInt(id) : 0;
    if (start < 0)
        return;
    m_start = start;
    Compute(id);
}

// The shift is reduced into 0..n-1 with one 64-bit remainder.
void CInstFloatArrayShift::Compute(CallId id)
{
    const std::vector<float>* input = PullNumberArray<float>(GetInputConnector(0), id);
    CConnectorIn* in = GetInputConnector(1);
    const int64_t shift = in ? in->R2L_GetInt(id) : 0;
    m_values.clear();
    if (!input || input->empty())
        return;
    const int64_t n = int64_t(input->size());
    const int64_t s = ((shift % n) + n) % n;
    std::vector<float> rotated;
    if (!TryChange([&] { rotated.resize(size_t(n)); }))
        return;
    std::rotate_copy(input->begin(), input->end() - s, input->end(), rotated.begin());
    m_values = std::move(rotated);
}

void CInstFloatArrayShift::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 2)
        return;
    Compute(id);
    RenewCallId(&id);
    m_lastCallId = id;
    FireOutputs(*this, id, {0});
}

std::vector<float>* CInstFloatArrayShift::R2L_GetFloatArray(CallId id, int16_t)
{
    if (m_lastCallId == CallId(-2)) {
        m_lastCallId = id;
        Compute(id);
    }
    return &m_values;
}
