/*
 * Turns a smoothing time in milliseconds into a glide length in samples and hands it to the
 * module's inner edit box. Each event that can change the result ends in UpdateGlideLength(),
 * which reads the rate and the time afresh, so no length is cached here.
 */
#include "stream/primitives/CInstStreamDezip.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/IEditText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultMilliseconds = 40.0f;
constexpr int kHop = 128;
// The longest length: 2^24 samples, beyond which a float count no longer counts down.
constexpr float kMaxHops = float(1 << 24) / float(kHop);
constexpr int16_t kTimeInput = 1;

} // namespace

CInstStreamDezip::CInstStreamDezip(int, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstCustomPrimitive(kTypeId, synth, parent, x, y, kResourceId), ISampleRateListener(synth)
{
    ISampleRateListener::Register();
    UpdateGlideLength();
    TrackNewInstance();
}

CInstStreamDezip::~CInstStreamDezip()
{
    ISampleRateListener::Unregister();
}

int CInstStreamDezip::GlideLengthSamples(float milliseconds, float sampleRate)
{
    const float t = milliseconds == 0.0f ? kDefaultMilliseconds : milliseconds;
    // 128000 is 1000 ms times kHop, so this counts blocks of 128 samples. 40 ms at 44100 Hz gives
    // 13.78, cut to 13 and returned as 1664 samples; 2 ms gives 0.69 and so a length of 0.
    const float hops = t * sampleRate / 128000.0f;
    // A negative, huge or NaN time would not fit the int the glide counts with: none or
    // the longest glide instead.
    if (!(hops >= 0.0f))
        return 0;
    return int(std::trunc(std::min(hops, kMaxHops))) * kHop;
}

void CInstStreamDezip::UpdateGlideLength()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const float rate = engine->GetSampleRate();
    CConnectorIn* time = GetInputConnector(kTimeInput);
    // Without a connector the time counts as 0, which GlideLengthSamples() turns into the 40 ms
    // default.
    const float t = time ? time->R2L_GetFloat(NextTriggerId()) : 0.0f;
    auto* edit = dynamic_cast<IEditText*>(FindInstanceByType(kLengthEditTypeId));
    if (!edit)
        return;
    CString text;
    text.Format("%d", GlideLengthSamples(t, rate));
    edit->SetEditText(text);
    edit->CommitEditText();
}

// Undoes Register() in reverse: the listener leaves first, so rate changes stop before the base is
// taken out.
void CInstStreamDezip::Unregister()
{
    ISampleRateListener::Unregister();
    CInstCustomPrimitive::Unregister();
}

void CInstStreamDezip::Register()
{
    CInstCustomPrimitive::Register();
    ISampleRateListener::Register();
    UpdateGlideLength();
}

void CInstStreamDezip::OnAttach()
{
    CInstCustomPrimitive::OnAttach();
    UpdateGlideLength();
}

void CInstStreamDezip::L2R_TriggerId(CallId id, int16_t input)
{
    // The base handles the trigger for every input; only the time input also recomputes the
    // length.
    CInstCustomPrimitive::L2R_TriggerId(id, input);
    if (input == kTimeInput)
        UpdateGlideLength();
}
