// The note script: events at their samples in time order, with defaults, and errors
// that name the line.
#include "tools/hostcommon/NoteScript.h"
#include "tools/hostcommon/HostError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using Kind = TimedEvent::Kind;

TEST(HostNoteScript, ReadsEventsInTimeOrder)
{
    // The lines are out of time order: the last one lands at index 1, since 0.00001 s comes before
    // 0.25 s. The comment line and the blank line give no event, so seven lines yield five.
    const char* script = "# a comment line\n"
                         "0.5   note-off 60         # velocity and channel left out\n"
                         "\n"
                         "0     note-on  60 127 16\r\n"
                         "0.25  param    100 0.75\n"
                         "0.5   note-on  64 0\n"
                         "0.00001 note-on 1 1\n";
    const std::vector<TimedEvent> events = ParseNoteScript(script, 48000);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].sample, 0);
    EXPECT_EQ(events[0].kind, Kind::NoteOn);
    EXPECT_EQ(events[0].pitch, 60);
    EXPECT_EQ(events[0].velocity, 1.0f);
    // Channels count from 1 in the text and from 0 in the event, so 16 becomes 15. That line ends
    // in \r\n, and the carriage return must not stick to the number.
    EXPECT_EQ(events[0].channel, 15);
    // 0.48 samples rounds to the first.
    EXPECT_EQ(events[1].sample, 0);
    EXPECT_EQ(events[1].pitch, 1);
    EXPECT_EQ(events[2].sample, 12000);
    EXPECT_EQ(events[2].kind, Kind::Parameter);
    EXPECT_EQ(events[2].id, 100u);
    EXPECT_EQ(events[2].value, 0.75);
    // Events at one sample keep their order in the text.
    EXPECT_EQ(events[3].sample, 24000);
    EXPECT_EQ(events[3].kind, Kind::NoteOff);
    EXPECT_EQ(events[3].velocity, 0.0f);
    EXPECT_EQ(events[3].channel, 0);
    EXPECT_EQ(events[4].kind, Kind::NoteOn);
    EXPECT_EQ(events[4].velocity, 0.0f);
}

TEST(HostNoteScript, ErrorsNameTheLine)
{
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"0 note-on 60 100\nsoon note-on 60 100", "line 2: invalid time \"soon\""},
        {"-1 note-on 60 100", "line 1: invalid time"},
        {"0 chord 60", "line 1: unknown event \"chord\""},
        {"0 note-on 128 100", "invalid pitch \"128\""},
        {"0 note-on 60", "missing velocity"},
        {"0 note-on 60 100 17", "invalid channel \"17\""},
        {"0 note-off 60 0 1 extra", "unexpected \"extra\""},
        {"0 param 100 1.5", "invalid value \"1.5\""},
        {"0 param x 0.5", "invalid parameter id"},
        {"\n\n0.5", "line 3: an event needs a time and a kind"},
        {"0 note-on 60 100,5", "invalid velocity"},
    };
    for (const Case& c : cases) {
        try {
            ParseNoteScript(c.script, 48000);
            // Reached only when a bad script parses; an exception of another type passes the
            // handler and fails the test by itself.
            ADD_FAILURE() << c.script;
        } catch (const Vst3HostError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.script;
        }
    }
}

} // namespace
