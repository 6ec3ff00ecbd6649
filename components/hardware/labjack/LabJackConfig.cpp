/*
 * Parses the line and timer texts by splitting them at commas and reading each token by its
 * position or first letters. The line parser edits a copy of the current configuration token by
 * token, so lines not named keep their role and a later token overrides an earlier one for the
 * same line. The timer parser starts from defaults each time and limits counts and pin offset to
 * fixed ranges. Line numbers are checked before they become shifts or array indices.
 */
#include "components/hardware/labjack/LabJackConfig.h"

#include "base/StringUtils.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr int kHvDefaultAnalog = 0xF;
constexpr int kLastAnalogLine = CLabJackDevice::kAnalogLines - 1;

struct TimerMode {
    const char* name;
    int mode;
};

// Matched by prefix in this order: the longer of two names sharing a start comes first.
constexpr TimerMode kTimerModes[] = {
    {"PWM16", 0},          {"PWM8", 1},         {"RISINGEDGES32", 2}, {"FALLINGEDGES32", 3},
    {"DUTYCYCLE", 4},      {"FIRMCOUNTERDEBOUNCE", 6}, {"FIRMCOUNTER", 5}, {"FREQOUT", 7},
    {"QUAD", 8},           {"TIMERSTOP", 9},    {"SYSTIMERLOW", 10},  {"SYSTIMERHIGH", 11},
    {"RISINGEDGES16", 12}, {"FALLINGEDGES16", 13},
};

struct ClockBase {
    const char* prefix;
    int base;
    int baseWithDivisor;
};

// Matched by prefix, so "48" has to stand before "4" and "12" before "1"; otherwise "48" would
// select the entry for "4".
constexpr ClockBase kClockBases[] = {{"48", 22, 26}, {"4", 20, 24}, {"12", 21, 25}, {"1", 20, 23}};

std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<CString> pieces;
    SplitString(CString(text.c_str()), pieces, ",", true, false);
    std::vector<std::string> tokens;
    for (const CString& piece : pieces)
        tokens.emplace_back(piece.GetString());
    return tokens;
}

int Number(std::string_view text)
{
    return crt::atol(std::string(text).c_str());
}

std::string_view After(std::string_view text, size_t position)
{
    // A position past the end gives an empty view, where substr would throw.
    return position < text.size() ? text.substr(position) : std::string_view();
}

int NegativeChannelOf(std::string_view suffix)
{
    if (suffix == "SP")
        return 32;
    if (suffix == "SE")
        return 31;
    if (suffix == "VR")
        return 30;
    return Number(suffix);
}

void ApplyDigital(std::string_view token, LabJackLineConfig& config)
{
    const int line = Number(After(token, 2));
    // Masks are shifted by the line: one outside the device is ignored.
    if (line < 0 || line >= CLabJackDevice::kLines)
        return;
    // Clearing the analog bit makes the line digital for inputs and outputs alike: "DI5" then sets
    // input bit 5, "DO5" clears it.
    config.analogMask &= ~(1 << line);
    if (token.size() > 1 && token[1] == 'I')
        config.inputMask |= 1 << line;
    else
        config.inputMask &= ~(1 << line);
}

void ApplyAnalog(std::string_view token, LabJackLineConfig& config)
{
    const size_t dash = token.find('-');
    int line = 0;
    if (dash != std::string_view::npos) {
        // The upper limit keeps the index inside the negative array. "AI4-5" has its dash at 3, so
        // the line is 4 and the suffix "5" becomes its negative channel.
        line = std::min(Number(dash > 2 ? token.substr(2, dash - 2) : std::string_view()), kLastAnalogLine);
        if (line < 0)
            return;
        const std::string_view suffix = After(token, dash + 1);
        // With nothing after the dash the line becomes analog but keeps the negative channel it
        // had.
        if (!suffix.empty())
            config.negative[size_t(line)] = int16_t(NegativeChannelOf(suffix));
    } else {
        line = Number(After(token, 2));
    }
    if (line < 0 || line > kLastAnalogLine)
        return;
    config.analogMask |= 1 << line;
    config.inputMask |= 1 << line;
}

int TimerModeOf(std::string_view token)
{
    for (const TimerMode& mode : kTimerModes)
        if (token.starts_with(mode.name))
            return mode.mode;
    // An unknown name gets the same mode as PWM16.
    return 0;
}

void ApplyClock(std::string_view clock, LabJackTimerSetup& setup)
{
    const size_t slash = clock.find('/', 1);
    const bool divided = slash != std::string_view::npos;
    bool divisorGiven = false;
    if (divided) {
        const std::string_view divisor = After(clock, slash + 1);
        setup.divisor = std::clamp(Number(divisor), 0, 255);
        divisorGiven = !divisor.empty();
    }
    // Set only when text follows the slash: "48/10" gives base 26, divisor 10 and counter 1 alone,
    // while "48/" gives base 26, divisor 0 and leaves both counters available.
    setup.counter1Only = divisorGiven;
    for (const ClockBase& base : kClockBases) {
        if (clock.starts_with(base.prefix)) {
            setup.clockBase = divided ? base.baseWithDivisor : base.base;
            return;
        }
    }
}

} // namespace

LabJackLineConfig ParseLabJackLineConfig(const std::string& text, const LabJackLineConfig& current,
                                         bool hvVariant)
{
    LabJackLineConfig config = current;
    const std::vector<std::string> tokens = Tokens(text);
    if (tokens.empty()) {
        // Only the masks return to defaults; the negative channels stay as they were in current.
        config.analogMask = hvVariant ? kHvDefaultAnalog : 0;
        config.inputMask = CLabJackDevice::kAllInputs;
        return config;
    }
    for (const std::string& token : tokens) {
        if (token.empty())
            continue;
        // Any token not starting with D is taken as analog; its letters are not checked further.
        if (token[0] == 'D')
            ApplyDigital(token, config);
        else
            ApplyAnalog(token, config);
    }
    return config;
}

LabJackTimerSetup ParseLabJackTimerConfig(const std::string& text, int counters, int pinOffset)
{
    const std::vector<std::string> tokens = Tokens(text);
    LabJackTimerSetup setup;
    int timers = tokens.empty() ? 0 : std::clamp(Number(tokens[0]), 0, 2);
    // Reads timers by reference, so the second test uses the lowered count. Two timers need six
    // tokens and one needs four: "2,48,PWM8,100" falls back to one timer, and with three tokens
    // none is set.
    auto enough = [&] { return tokens.size() >= size_t(2 * timers + 2); };
    if (timers > 0 && !enough())
        --timers;
    if (timers > 0 && enough()) {
        setup.timers = timers;
        ApplyClock(tokens[1], setup);
        for (int k = 0; k < timers; ++k) {
            setup.modes[size_t(k)] = TimerModeOf(tokens[size_t(2 + 2 * k)]);
            setup.values[size_t(k)] = Number(tokens[size_t(3 + 2 * k)]);
        }
    }
    setup.counters = std::clamp(counters, 0, 2);
    // Has to follow ApplyClock, which sets counter1Only. Without timers the clock is not parsed,
    // so two counters stay possible.
    if (setup.counter1Only && setup.counters > 1)
        setup.counters = 1;
    setup.pinOffset = std::clamp(pinOffset, 4, 8);
    return setup;
}
