/*
 * Passes the editor's open state to the schematic. Components join the engine's listener list on
 * construction or Register and leave it on Unregister or destruction; SetEditorOpen updates the
 * engine's flag and then fires the listeners, whose chains can read the new value back through
 * R2L_GetBoolean.
 */
#include "components/gui/window/CInstVSTEditorOpen.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

#include <algorithm>
#include <vector>

CInstVSTEditorOpen::CInstVSTEditorOpen(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    if (IEngineServices* engine = EngineServicesOf(synth))
        engine->AddEditorOpenListener(this);
    RegisterForActivation();
}

CInstVSTEditorOpen::~CInstVSTEditorOpen()
{
    if (IEngineServices* engine = Engine())
        engine->RemoveEditorOpenListener(this);
    UnregisterForActivation();
}

bool CInstVSTEditorOpen::R2L_GetBoolean(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    return engine && engine->IsEditorOpen();
}

void CInstVSTEditorOpen::Unregister()
{
    if (IEngineServices* engine = Engine())
        engine->RemoveEditorOpenListener(this);
}

void CInstVSTEditorOpen::Register()
{
    if (IEngineServices* engine = Engine())
        engine->AddEditorOpenListener(this);
}

void CInstVSTEditorOpen::SetEditorOpen(IEngineServices* engine, bool open)
{
    if (!engine)
        return;
    // Compared before the flag is overwritten; a repeated call with the same state fires nothing.
    const bool changed = open != engine->IsEditorOpen();
    engine->SetEditorOpenFlag(open);
    if (!changed || engine->GetEditorOpenListeners().empty())
        return;
    // A fired chain may make components join or leave, or delete them: walk a copy, and
    // fire only those still listed when their turn comes (a deleted one has left the list).
    const std::vector<CInstVSTEditorOpen*> listeners = engine->GetEditorOpenListeners();
    // Taken before the first chain runs, while the front listener is certain to exist; the check
    // above rules out an empty list.
    const CallId id = listeners.front()->NextTriggerId();
    for (CInstVSTEditorOpen* listener : listeners) {
        const std::vector<CInstVSTEditorOpen*>& live = engine->GetEditorOpenListeners();
        if (std::find(live.begin(), live.end(), listener) == live.end())
            continue;
        // A listener without this connector is passed over and the walk goes on.
        if (CConnectorOut* out = listener->GetOutputConnector(0))
            out->L2R_TriggerId(id);
    }
}
