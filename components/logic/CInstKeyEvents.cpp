#include "components/logic/CInstKeyEvents.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

CInstKeyListenerBase::CInstKeyListenerBase(int typeId, CSynth* synth, CInstCustom* parent,
                                           int16_t x, int16_t y, KeyList list)
    : CInst(typeId, synth, parent, x, y), m_list(list)
{
    TrackNewInstance(); // so that a loaded component reads its listen input on attaching
}

CInstKeyListenerBase::~CInstKeyListenerBase()
{
    if (IEngineServices* engine = Engine())
        Leave(*engine);
}

void CInstKeyListenerBase::OnAttach()
{
    CInst::OnAttach();
    FollowListenInput();
}

void CInstKeyListenerBase::L2R_TriggerId(CallId, int16_t) { FollowListenInput(); }

void CInstKeyListenerBase::FollowListenInput()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    CConnectorIn* in = GetInputConnector(0);
    m_listening = in && in->R2L_GetBoolean(NextTriggerId());
    if (m_listening)
        Join(*engine);
    else
        Leave(*engine);
}

void CInstKeyListenerBase::OnKeyEvent(unsigned key, unsigned repeat, unsigned flags)
{
    m_key = int32_t(key);
    m_repeat = int32_t(repeat);
    m_flags = int32_t(flags);
    if (!Engine())
        return;
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < 3; ++output)
        if (CConnectorOut* out = GetOutputConnector(output))
            out->L2R_TriggerId(id);
}

int32_t CInstKeyListenerBase::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 0: return m_key;
    case 1: return m_repeat;
    case 2: return m_flags;
    default: return 0;
    }
}

void CInstKeyListenerBase::Join(IEngineServices& engine)
{
    if (m_list == KeyList::down)
        engine.AddKeyDownListener(this);
    else
        engine.AddKeyUpListener(this);
}

void CInstKeyListenerBase::Leave(IEngineServices& engine)
{
    if (m_list == KeyList::down)
        engine.RemoveKeyDownListener(this);
    else
        engine.RemoveKeyUpListener(this);
}
