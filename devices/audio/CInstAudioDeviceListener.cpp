/*
 * Ties a component's place in the engine's device listener list to its place in the schematic, and
 * gives derived classes a way to announce a change on their outputs.
 */
#include "devices/audio/CInstAudioDeviceListener.h"

#include "engine/protocol/CConnectorOut.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"

CInstAudioDeviceListener::CInstAudioDeviceListener(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                   int16_t y)
    : CInst(typeId, synth, parent, x, y), IAudioDeviceListener(synth)
{
    IAudioDeviceListener::Register();
}

CInstAudioDeviceListener::~CInstAudioDeviceListener()
{
    IAudioDeviceListener::Unregister();
}

void CInstAudioDeviceListener::Unregister()
{
    // The destructor unregisters as well, so a component that has already left the engine passes
    // through the listener base's Unregister twice.
    IAudioDeviceListener::Unregister();
    CInst::Unregister();
}

void CInstAudioDeviceListener::Register()
{
    CInst::Register();
    IAudioDeviceListener::Register();
}

void CInstAudioDeviceListener::FireOutputs()
{
    // One id serves all the outputs, so a receiver linked to two of them can recognise the second
    // trigger as the same event.
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < int16_t(GetOutputCount()); ++output)
        if (CConnectorOut* out = GetOutputConnector(output))
            out->L2R_TriggerId(id);
}

bool CInstAudioDeviceListener::OnUiSide()
{
    return UiThread::IsUiThread() || UiLock().HeldByCurrentThread();
}
