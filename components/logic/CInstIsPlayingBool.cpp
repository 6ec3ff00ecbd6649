#include "components/logic/CInstIsPlayingBool.h"

#include "engine/events/CTimedEventValueRoom.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/win/Clock.h"

namespace {

void FireAt(CInst& component, int output)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(component.NextTriggerId());
}

} // namespace

CInstIsPlayingBool::CInstIsPlayingBool(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInstTickerBase<10>(typeId, synth, parent, x, y), m_room(CTimedEventValueRoom::Make(this))
{
    if (IEngineServices* engine = Engine())
        engine->AddPlayStateListener(this);
}

CInstIsPlayingBool::~CInstIsPlayingBool()
{
    if (IEngineServices* engine = Engine())
        engine->RemovePlayStateListener(this);
}

void CInstIsPlayingBool::Unregister()
{
    if (IEngineServices* engine = Engine())
        engine->RemovePlayStateListener(this);
    CInstTickerBase<10>::Unregister();
}

void CInstIsPlayingBool::Register()
{
    if (IEngineServices* engine = Engine())
        engine->AddPlayStateListener(this);
    CInstTickerBase<10>::Register();
}

bool CInstIsPlayingBool::R2L_GetBoolean(CallId, int16_t)
{
    const IEngineServices* engine = Engine();
    return engine && engine->IsHostPlaying();
}

void CInstIsPlayingBool::Tick()
{
    IEngineServices* engine = Engine();
    if (!engine || !m_changed.exchange(false))
        return;
    FireAt(*this, 0);
    if (!engine->IsHostPlaying())
        m_stopTime = timeGetTime();
}

void CInstIsPlayingBool::OnPlayStateChanged(bool playing)
{
    m_changed = true;
    if (CSynth* synth = GetSynth())
        PostTimedValueEvent(synth, this, *m_room, 1, playing ? 2.0f : 0.0f);
}

void CInstIsPlayingBool::OnDspReset()
{
    if (!Engine())
        return;
    // Unsigned difference: right across the wrap of the tick count.
    if (timeGetTime() - m_stopTime.load() > kResetAfterStopMs)
        FireAt(*this, 2);
}

int64_t CInstIsPlayingBool::CountMissedPosts() const
{
    return m_room->CountMissedPosts();
}
