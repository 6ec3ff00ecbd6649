#pragma once
// MIDI that a component hands on through an output from a thread that must not call the
// schematic (a port's delivery thread, the keyboard): a timed MIDI event with a copy of
// the message, stamped with the engine's event time, so the message reaches the schematic
// from the scheduler.
#include "engine/protocol/CInst.h"

class CMidiMessage;

// Nothing without an engine or without that output.
void PostMidiOnOutput(CInst& component, int output, const CMidiMessage& message);
