#pragma once
// What the host plays into a plug-in over time: notes and parameter changes, each at a
// sample position. A note script is text, one event a line, times in seconds:
//
//     # comment
//     0.0   note-on  60 100       (pitch 0-127, velocity 0-127, channel 1-16, default 1)
//     0.5   note-off 60 0 2       (velocity and channel optional)
//     0.25  param    100 0.75     (parameter id, normalized value 0-1)
#include "platform/vst3/Vst3Types.h"

#include <string>
#include <string_view>
#include <vector>

struct TimedEvent {
    enum class Kind { NoteOn, NoteOff, Parameter };

    vst3::int64 sample = 0;
    Kind kind = Kind::NoteOn;
    vst3::int16 channel = 0; // 0 to 15
    vst3::int16 pitch = 0;
    float velocity = 0;      // 0 to 1
    vst3::ParamID id = 0;
    vst3::ParamValue value = 0;
};

// The events in time order (events at one sample keep their order in the text). Times
// are rounded to the nearest sample at sampleRate. An error names the line.
std::vector<TimedEvent> ParseNoteScript(std::string_view text, double sampleRate);
std::vector<TimedEvent> ReadNoteScript(const std::string& path, double sampleRate);
