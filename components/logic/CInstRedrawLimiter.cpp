/*
 * Decides for each trigger whether it leaves at once, waits for the tick or is dropped. m_blocked
 * makes later triggers wait, and m_pending records that at least one is waiting, so any number of
 * them become one send. Tick sends what waits and lifts the block.
 */
#include "components/logic/CInstRedrawLimiter.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CMutex.h"
#include "platform/window/WindowThread.h"

namespace {

bool IsPluginRunMode(int mode)
{
    return mode == kRunModeVst2 || mode == kRunModeVst3 || mode == kRunModeFLStudio ||
           mode == kRunModeFLStudioAlt;
}

} // namespace

bool CInstRedrawLimiter::PassesWithEditorState(const IEngineServices* engine) const
{
    return !IsPluginRunMode(GetRunMode()) || GetDeviceSwitch() != 0 ||
           (engine && engine->IsEditorOpen());
}

void CInstRedrawLimiter::SendNow()
{
    IEngineServices* engine = Engine();
    if (engine)
        engine->GetGuiMutex().Lock();
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(NextTriggerId());
    if (engine)
        engine->GetGuiMutex().Unlock();
}

bool CInstRedrawLimiter::SendIfOnWindowThread()
{
    if (!IsWindowThread())
        return false;
    SendNow();
    return true;
}

void CInstRedrawLimiter::L2R_TriggerId(CallId, int16_t)
{
    const IEngineServices* engine = Engine();
    bool deferred = false;
    if (engine && engine->IsProgramLoad()) {
        // While a program loads, neither the editor state nor an existing block holds the trigger
        // back.
        deferred = !SendIfOnWindowThread();
    } else {
        if (!PassesWithEditorState(engine))
            return;
        if (IsRedrawDeferred())
            m_blocked = 1;
        if (!engine) {
            m_blocked = 0;
            return;
        }
        if (m_blocked) {
            m_pending = 1;
        } else {
            m_pending = 0;
            deferred = !SendIfOnWindowThread();
        }
        // A block starts only while repaints are not suspended.
        m_blocked = engine->GetRepaintSuspendCount() == 0 ? 1 : 0;
    }
    if (deferred) { // the next tick sends it
        // Both flags are needed, since Tick returns early unless m_blocked is set and sends only
        // if m_pending is.
        m_pending = 1;
        m_blocked = 1;
    }
}

void CInstRedrawLimiter::Tick()
{
    if (!m_blocked)
        return;
    const IEngineServices* engine = Engine();
    // The exchange reads and clears the flag in one step, so a recorded trigger is taken once.
    if (engine && m_pending.exchange(0) && engine->GetRepaintSuspendCount() <= 0)
        SendNow();
    m_blocked = 0;
}
