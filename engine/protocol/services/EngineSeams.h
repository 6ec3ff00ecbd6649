#pragma once
// What the engine core calls of subsystems that join later. Each function stands for the
// operation named in its comment; the code that owns that operation takes its place here.
// Until then a seam does nothing but tell the seam observer its name and subject, which
// is how tests see when and in which order the engine reaches them.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CArchive.h"

#include <functional>

class IMIDIInReceiver;
class IPolyStreamStartPoint;
class CTimedEventValueRoom;

// Told of every seam the engine reaches; any thread.
using EngineSeamObserver = std::function<void(const char* seam, const void* subject)>;
// Installs an observer (an empty one removes it); returns the one it replaces.
EngineSeamObserver SetEngineSeamObserver(EngineSeamObserver observer);
// Tells the observer that a seam was reached; seams that are classes (the scheduler)
// call it from their steps.
void NotifyEngineSeam(const char* seam, const void* subject);

// ---- Tearing down an engine ----------------------------------------------------------
// CInstWirelessOut::UnlinkTargets: every target forgets this wireless output. A named step
// of the engine's teardown, which its observer sees before the targets are unlinked.
void WirelessOutUnlinkTargets(CInstWirelessOut* output);
// The ASIO and DirectSound layers close their device when this engine drives it.
void AsioOnSynthDestroyed(CSynth* synth);
void DSoundOnSynthDestroyed(CSynth* synth);
// The engine's window took the keyboard focus: DirectSound, then ASIO, follow this
// engine (the previous one's device closes, this one's selection opens).
void DSoundSetActiveSynth(CSynth* synth);
void AsioSetActiveSynth(CSynth* synth);
// The release-all-voices operation of a poly section's start point: its voices end before
// the schematic's components go.
void PolyStartReleaseAllVoices(IPolyStreamStartPoint* start);

// ---- The host's play state ---------------------------------------------------------------
// CSynth::PostTimedEvent with a CTimedEventValue for the component's output, stamped
// with the engine's current event time, not bound to the interpreter thread. The event
// comes from the component's room, so that the audio thread may post it: with every one
// of them queued the post is missed (the room counts it).
void PostTimedValueEvent(CSynth* synth, CInst* component, CTimedEventValueRoom& room, int output, float value);

// ---- Loading module contents ---------------------------------------------------------
// CInstOptionSelector::ToggleOption on a replaced DirectSound output.
void OptionSelectorToggleOption(CInst* selector, int option);
// IMidiInputListener::OpenMidiInDevice of a MIDI input selector.
void MidiInputSelectorOpenDevice(CInst* selector, int option);

// ---- Keys of the schematic window ------------------------------------------------------
// The last step of CSynth::OnKeyDown and OnKeyUp, after the key components of the
// schematic: the computer keyboard's MIDI note.
void EngineKeyDown(CSynth* synth, unsigned key, unsigned repeat, unsigned flags);
void EngineKeyUp(CSynth* synth, unsigned key, unsigned repeat, unsigned flags);

// ---- Exporting from the editor -------------------------------------------------------
// CInstCustom::ExportVst: the plug-in export of a module.
void ModuleExportVst(CInst* module);
// CInstHandle::ExportExecutable: the standalone export of a module.
void ModuleExportExecutable(CInst* module);
