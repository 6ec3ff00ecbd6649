/*
 * Turns the text of a note script into timed events. ParseNoteScript cuts the text into lines,
 * drops comments and blank lines, and wraps the words of each remaining line in a LineParser;
 * ParseLine then takes the fields that the line's kind calls for. Words are views into the text,
 * so the text must outlive the parsing, while the finished events hold no views.
 */
#include "tools/hostcommon/NoteScript.h"

#include "tools/hostcommon/HostFiles.h"
#include "tools/hostcommon/HostNumbers.h"
#include "tools/hostcommon/HostError.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A carriage return separates words like a blank does, so lines ending in CR LF parse the same as
// lines ending in LF.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            return words;
        const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

class LineParser {
public:
    LineParser(std::vector<std::string_view> words, size_t lineNumber)
        : m_words(std::move(words)), m_line(lineNumber)
    {
    }

    // A missing word yields the fallback, or an error when there is none; a word that is present
    // must parse whole and lie within low and high, both included.
    template <class T>
    T Take(size_t index, T low, T high, std::optional<T> fallback, const char* what) const
    {
        if (index >= m_words.size()) {
            if (fallback)
                return *fallback;
            Fail(std::string("missing ") + what);
        }
        const std::optional<T> value = ParseNumber<T>(m_words[index]);
        // The range test is negated as a whole so that NaN, which the number parser accepts for a
        // double, fails it too.
        if (!value || !(*value >= low && *value <= high))
            Fail(std::string("invalid ") + what + " \"" + std::string(m_words[index]) + "\"");
        return *value;
    }

    void ExpectAtMost(size_t count) const
    {
        if (m_words.size() > count)
            Fail("unexpected \"" + std::string(m_words[count]) + "\"");
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw HostError("note script line " + std::to_string(m_line) + ": " + what);
    }

    std::string_view Word(size_t index) const { return m_words[index]; }

private:
    std::vector<std::string_view> m_words;
    size_t m_line;
};

TimedEvent ParseLine(const LineParser& line, double sampleRate)
{
    TimedEvent event;
    const double seconds = line.Take<double>(0, 0.0, 1e9, std::nullopt, "time");
    // At 44100 Hz a time of 0.25 becomes sample 11025.
    event.sample = std::llround(seconds * sampleRate);
    const std::string_view kind = line.Word(1);
    if (kind == "note-on" || kind == "note-off") {
        const bool on = kind == "note-on";
        event.kind = on ? TimedEvent::Kind::NoteOn : TimedEvent::Kind::NoteOff;
        event.pitch = vst3::int16(line.Take<int>(2, 0, 127, std::nullopt, "pitch"));
        // Only a note-off may leave out its velocity, which is then 0. "note-on 60 100 2" gives
        // pitch 60, velocity 100/127 or about 0.787, and channel 1, since channels count from 0
        // inside.
        const std::optional<int> noVelocity = on ? std::nullopt : std::optional<int>(0);
        event.velocity = float(line.Take<int>(3, 0, 127, noVelocity, "velocity")) / 127.0f;
        event.channel = vst3::int16(line.Take<int>(4, 1, 16, 1, "channel") - 1);
        line.ExpectAtMost(5);
    } else if (kind == "param") {
        event.kind = TimedEvent::Kind::Parameter;
        event.id = line.Take<vst3::ParamID>(2, 0, 0xFFFFFFFFu, std::nullopt, "parameter id");
        event.value = line.Take<double>(3, 0.0, 1.0, std::nullopt, "value");
        line.ExpectAtMost(4);
    } else {
        line.Fail("unknown event \"" + std::string(kind) + "\"");
    }
    return event;
}

} // namespace

std::vector<TimedEvent> ParseNoteScript(std::string_view text, double sampleRate)
{
    std::vector<TimedEvent> events;
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Removes the newline along with the line; the last line may lack one, and the minimum
        // then keeps the cut within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        line = line.substr(0, std::min(line.find('#'), line.size()));
        std::vector<std::string_view> words = Words(line);
        if (words.empty())
            continue;
        // ParseLine reads the second word without a check, so shorter lines must stop here.
        if (words.size() < 2)
            LineParser(std::move(words), lineNumber).Fail("an event needs a time and a kind");
        events.push_back(ParseLine(LineParser(std::move(words), lineNumber), sampleRate));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.sample < b.sample; });
    return events;
}

std::vector<TimedEvent> ReadNoteScript(const std::string& path, double sampleRate)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParseNoteScript(text, sampleRate);
}
