/*
 * Reports a finished code edit to the window that hosts the engine's view, as one synchronous
 * message.
 */
#include "engine/modules/CodeCommitNotify.h"

#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/window/CWnd.h"

void SendCodeCommit(CInst* component, const CMultiLineStateData& before, const CMultiLineStateData& after)
{
    IEngineServices* engine = component ? component->Engine() : nullptr;
    ISchematicControlParent* window = engine ? GetSchematicViewServices().GetControlParent(engine->GetView()) : nullptr;
    CWnd* view = window ? window->GetHostWindow() : nullptr;
    if (!view)
        return;
    CodeNotifyRecord record;
    // The record and the states it points to belong to the callers' stack or objects; SendMessage
    // returns only after handling, so the receiver must copy what it keeps.
    record.component = component;
    record.oldState = &before;
    record.newState = &after;
    view->SendMessage(WM_NOTIFY, kCodeCommitNotify, reinterpret_cast<LPARAM>(&record));
}
