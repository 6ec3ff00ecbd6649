#pragma once
// The Midi class of our Ruby API: a data object owning one MIDI message record. Also the
// text forms it is saved in, which are parsers of saved state. Interpreter thread only.
#include "engine/protocol/CMidiMessage.h"

#include <ruby.h>

#include <string>

// A new Midi object holding a copy of the message.
VALUE RubyMidiFromMessage(const CMidiMessage& message);
// The message of a Midi object; null for any other value.
const CMidiMessage* RubyMidiMessageOf(VALUE value);

// The message becomes a SysEx message of the bytes the hexadecimal text names (F0 and F7
// put around it when missing); fewer than 4 characters give no bytes.
void SetSysexFromText(CMidiMessage& message, const std::string& text);
// Two upper-case hexadecimal digits a byte.
std::string SysexText(const CMidiMessage& message);
// "status:channel:data1:data2:sysex" and back (the port is not part of it).
std::string MidiDumpText(const CMidiMessage& message);
void MidiFromDumpText(CMidiMessage& message, const std::string& text);

// The initialiser (ruby/classes/RubyInitialisers.h).
void InitMidiClass();
