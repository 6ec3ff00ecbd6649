#pragma once
// What the ASIO and DirectSound outputs answer towards the schematic alike: the trigger
// that announces their code listing on their String output, the relink that rebuilds
// their code on the same data block while a row is selected, the Mono announcement of
// their inputs, and the listing itself.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CString.h"

class CInst;
class IAudioOutputProcessing;

namespace device_output {

inline constexpr int kListingLines = 400;

// A trigger with the call id on output 0 (the listing), when there is one.
void SendListingTrigger(CInst& component, CallId id);
// With an engine, a selected row, compiling not suspended and a new id (kept in *last):
// the code rebuilt under the engine lock, then the listing's trigger.
void ReLink(CInst& component, IAudioOutputProcessing& output, bool selected, CallId id, CallId* last);
// Once per id (kept in *last): every input tells what is linked to it that it carries Mono.
void AnnounceMonoInputs(CInst& component, CallId id, CallId* last);
// The engine's crash report; else "No audio code compiled" without a selected row; else
// the code listing.
CString Listing(CInst& component, IAudioOutputProcessing& output, bool selected, CallId id);

} // namespace device_output
