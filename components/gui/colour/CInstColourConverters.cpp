/*
 * Splits packed 32-bit colours into numbers and builds them again, on demand: a pull on an output
 * pulls the inputs under the same call id and computes the answer on the spot. The two builders
 * keep their result in a member and hand out its address, so the next pull on the same component
 * overwrites what an earlier caller still points to. Triggers carry no value; they only pass to
 * the outputs.
 */
#include "components/gui/colour/CInstColourConverters.h"

#include "base/StringUtils.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Gdiplus::ARGB;

namespace {

// Null stands both for a missing connector and for one that delivers no colour, so callers need a
// single test.
const ARGB* PullColour(CInst& component, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(0);
    return in ? in->R2L_GetColor(id) : nullptr;
}

// Outputs fire one after another from 0 upward under the same id; the caller gives the count,
// which has to match its own outputs.
void PassToOutputs(CInst& component, CallId id, int16_t outputs)
{
    for (int16_t output = 0; output < outputs; ++output)
        mouse_steps::Fire(component, output, id);
}

// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255. Without the mask an oversized
// channel would spill into its neighbour in MakeArgb.
uint32_t LowByte(int32_t value) { return uint32_t(value) & 0xFFu; }

ARGB MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

} // namespace

// ---- CInstColourToInt -----------------------------------------------------------------

int CInstColourToInt::R2L_GetInt(CallId id, int16_t output)
{
    const ARGB* colour = PullColour(*this, id);
    if (!colour || output < 0 || output > 3)
        return 0;
    // Output 0 shifts by 24 and output 3 by 0, so 0x80FF4020 answers 128, 255, 64 and 32.
    return int((*colour >> (8 * (3 - output))) & 0xFFu);
}

void CInstColourToInt::L2R_TriggerId(CallId id, int16_t) { PassToOutputs(*this, id, 4); }

// ---- CInstIntToColour -----------------------------------------------------------------

ARGB* CInstIntToColour::R2L_GetColor(CallId id, int16_t)
{
    uint32_t channels[4];
    for (int16_t input = 0; input < 4; ++input)
        channels[input] = LowByte(mouse_steps::PullInt(*this, input, id));
    m_output = MakeArgb(channels[0], channels[1], channels[2], channels[3]);
    return &m_output;
}

void CInstIntToColour::L2R_TriggerId(CallId id, int16_t) { PassToOutputs(*this, id, 1); }

// ---- CInstColourToHSV -----------------------------------------------------------------

CInstColourToHSV::HSV CInstColourToHSV::FromColour(ARGB colour)
{
    const double r = double((colour >> 16) & 0xFF) / 255, g = double((colour >> 8) & 0xFF) / 255,
                 b = double(colour & 0xFF) / 255;
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    const double s = max > 0 ? d / max : 0;
    double h = 0;
    if (d > 0) {
        // The second test in each condition settles ties, so exactly one branch runs when d > 0.
        // Yellow has red equal to green: the first branch is skipped and the second gives 2 - 1 =
        // 1, which is 60 degrees.
        if (max == r && max != g)
            h = (g - b) / d;
        if (max == g && max != b)
            h += 2 + (b - r) / d;
        if (max == b && max != r)
            h += 4 + (r - g) / d;
    }
    // Sixths of a turn become degrees. The red branch can go down to -1: magenta gives -60, and
    // one added turn makes it 300.
    h *= 60;
    while (h < 0)
        h += 360;
    while (h > 360)
        h -= 360;
    // A hue just under a full turn comes out as 360, not 0: 0xFFFF0001 does so. ToColour accepts
    // 360 as the same red.
    return {crt::FloatToInt(h + 0.5), crt::FloatToInt(s * 255 + 0.5), crt::FloatToInt(max * 255 + 0.5)};
}

int CInstColourToHSV::R2L_GetInt(CallId id, int16_t output)
{
    const ARGB* colour = PullColour(*this, id);
    if (!colour || output < 1 || output > 3)
        return 0;
    const HSV hsv = FromColour(*colour);
    return output == 1 ? hsv.hue : output == 2 ? hsv.saturation : hsv.value;
}

CString CInstColourToHSV::R2L_GetString(CallId id, int16_t output)
{
    // Only output 0 has a text, so a string pull on another output answers empty without pulling
    // upstream.
    const ARGB* colour = output == 0 ? PullColour(*this, id) : nullptr;
    CString text;
    if (colour) {
        const HSV hsv = FromColour(*colour);
        text.Format("%d,%d,%d", hsv.hue, hsv.saturation, hsv.value);
    }
    return text;
}

void CInstColourToHSV::L2R_TriggerId(CallId id, int16_t) { PassToOutputs(*this, id, 4); }

// ---- CInstHSVToColour -----------------------------------------------------------------

ARGB CInstHSVToColour::ToColour(int32_t hue, int32_t saturation, int32_t value)
{
    // Whole turns are taken off at once: stepping by 360 from a hue far out would take
    // millions of rounds and land on the same colour.
    float h = float(hue);
    // fmod keeps the sign, hence the added turn: -30 stays -30 and becomes 330. Exactly 360 is
    // left alone and lands in the last branch below as pure red.
    if (h < 0 || h > 360) {
        h = std::fmod(h, 360.0f);
        if (h < 0)
            h += 360;
    }
    const float s = float(saturation) / 255, v = float(value) / 255;
    // Each third of the circle blends two channels whose weights add up to 2, while the other one
    // is 0. Capping at 1 makes the plateaus: hue 30 gives 1.5 and 0.5, used as 1 and 0.5.
    float weights[3];
    if (h < 120)
        weights[0] = (120 - h) / 60, weights[1] = h / 60, weights[2] = 0;
    else if (h < 240)
        weights[0] = 0, weights[1] = (240 - h) / 60, weights[2] = (h - 120) / 60;
    else
        weights[0] = (h - 240) / 60, weights[1] = 0, weights[2] = (360 - h) / 60;
    uint32_t channels[3];
    for (int i = 0; i < 3; ++i) {
        const float weight = std::min(weights[i], 1.0f);
        // Saturation mixes the weight towards 1, so at 0 the three channels are equal (grey). A
        // value above 255 wraps: 510 at full saturation gives 510 for a full channel, stored as
        // 254.
        channels[i] = LowByte(crt::FloatToInt((weight * s + (1 - s)) * v * 255));
    }
    return MakeArgb(0xFF, channels[0], channels[1], channels[2]);
}

ARGB* CInstHSVToColour::R2L_GetColor(CallId id, int16_t)
{
    CConnectorIn* textInput = GetInputConnector(0);
    const CString text = textInput ? textInput->R2L_GetString(id) : CString();
    std::vector<CString> pieces;
    if (!text.IsEmpty())
        SplitString(text, pieces, ",", true, true);
    int32_t hsv[3];
    // The piece count decides for all three at once: "10,20" is ignored as a whole and the integer
    // inputs are pulled, while three pieces leave those inputs unpulled.
    for (int16_t i = 0; i < 3; ++i)
        hsv[i] = pieces.size() == 3 ? crt::atol(pieces[size_t(i)]) : mouse_steps::PullInt(*this, int16_t(i + 1), id);
    m_output = ToColour(hsv[0], hsv[1], hsv[2]);
    return &m_output;
}

void CInstHSVToColour::L2R_TriggerId(CallId id, int16_t) { PassToOutputs(*this, id, 1); }
