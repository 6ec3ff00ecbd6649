#include "components/data/primitives/CInstLifecycleTriggers.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

namespace {

void FireFresh(CInst& component)
{
    if (CConnectorOut* out = component.GetOutputConnector(0))
        out->L2R_TriggerId(component.NextTriggerId());
}

} // namespace

CInstAfterLoad::CInstAfterLoad(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), IAfterLoadListener(synth)
{
    IAfterLoadListener::Register();
}

CInstAfterLoad::~CInstAfterLoad() { IAfterLoadListener::Unregister(); }

void CInstAfterLoad::OnRemove()
{
    IAfterLoadListener::Unregister();
    CInst::OnRemove();
}

void CInstAfterLoad::OnReinsert()
{
    CInst::OnReinsert();
    IAfterLoadListener::Register();
}

void CInstAfterLoad::OnAfterLoad() { FireFresh(*this); }

void CInstAfterDuplicate::OnAttach()
{
    CInst::OnAttach();
    FireFresh(*this);
}

CInstAboutToClose::CInstAboutToClose(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInst(typeId, synth, parent, x, y), IAboutToCloseListener(synth)
{
    IAboutToCloseListener::Register();
}

CInstAboutToClose::~CInstAboutToClose() { IAboutToCloseListener::Unregister(); }

void CInstAboutToClose::OnRemove()
{
    IAboutToCloseListener::Unregister();
    CInst::OnRemove();
}

void CInstAboutToClose::OnReinsert()
{
    CInst::OnReinsert();
    IAboutToCloseListener::Register();
}

void CInstAboutToClose::L2R_TriggerId(CallId, int16_t input)
{
    if (input == 1)
        m_closeFlag = 0;
}

void CInstAboutToClose::OnAboutToClose()
{
    CConnectorIn* in = GetInputConnector(0);
    m_closeFlag = in && in->R2L_GetBoolean(NextTriggerId()) ? 1 : 0;
    FireFresh(*this);
}
