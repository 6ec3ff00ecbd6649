/*
 * Passes a re-link on to the component behind the engine's main audio output, and does nothing
 * before the first compile or without such an output.
 */
#include "stream/base/StreamEndPointRelink.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"

void RelinkMainOutput(IEngineServices* synth, CallId id)
{
    if (!synth || !synth->HasCompiledOnce())
        return;
    if (IAudioOutputProcessing* output = synth->GetMainAudioOutput()) {
        if (CInst* component = output->GetInst())
            component->L2R_ReLink(id, 0);
    }
}
