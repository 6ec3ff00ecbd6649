/*
 * Turns the words and digits that a View's mode setters take into GDI+ enum numbers, and an
 * interpolation number back into its name. Each lookup scans one table for an exact match and
 * returns a fallback for unknown text, so callers must change the case beforehand.
 */
#include "ruby/classes/RubyViewModes.h"

#include <cstring>
#include <iterator>

namespace {

struct Word {
    const char* text;
    int value;
};

constexpr Word kCombineModes[] = {
    {"1", 1}, {"INTERSECT", 1}, {"2", 2}, {"UNION", 2}, {"3", 3}, {"XOR", 3},
    {"4", 4}, {"EXCLUDE", 4},   {"5", 5}, {"COMPLEMENT", 5},
};
// Only the words for off are listed: other text gives 4, antialiasing, so smoothing is on unless
// refused.
constexpr Word kSmoothingOff[] = {{"0", 3}, {"NONE", 3}, {"OFF", 3}};
constexpr Word kTextHints[] = {
    {"0", 0},        {"NONE", 0},       {"OFF", 0},       {"DEFAULT", 0},
    {"1", 1},        {"SINGLEBITPERPIXELGRIDFIT", 1},     {"SBPPGRIDFIT", 1},
    {"2", 2},        {"SINGLEBITPERPIXEL", 2},            {"SBPP", 2},
    {"3", 3},        {"ANTIALIASGRIDFIT", 3},             {"AAGRIDFIT", 3},
    {"4", 4},        {"ANTIALIAS", 4},  {"AA", 4},
    {"5", 5},        {"CLEARTYPEGRIDFIT", 5},             {"CLEARTYPE", 5},
};
constexpr Word kInterpolationModes[] = {
    {"low", 1},      {"1", 1}, {"high", 2},       {"2", 2}, {"bilinear", 3},  {"3", 3},
    {"bicubic", 4},  {"4", 4}, {"nearest", 5},    {"5", 5}, {"hqbilinear", 6}, {"6", 6},
    {"hqbicubic", 7}, {"7", 7},
};
// Indexed by mode number, so the order must agree with kInterpolationModes: index 5 is "nearest".
// The word "default" is not in that table but still reaches 0 through the fallback.
constexpr const char* kInterpolationNames[] = {"default", "low",     "high",       "bilinear",
                                               "bicubic", "nearest", "hqbilinear", "hqbicubic"};

template <size_t N>
int Lookup(const Word (&words)[N], const std::string& text, int otherwise)
{
    for (const Word& word : words)
        if (text == word.text)
            return word.value;
    return otherwise;
}

} // namespace

int ViewCombineModeOfText(const std::string& upper)
{
    return Lookup(kCombineModes, upper, 0);
}

int ViewSmoothingModeOfText(const std::string& upper)
{
    return Lookup(kSmoothingOff, upper, 4);
}

int ViewTextHintOfText(const std::string& upper)
{
    return Lookup(kTextHints, upper, 4);
}

int ViewInterpolationModeOfText(const std::string& lower)
{
    return Lookup(kInterpolationModes, lower, 0);
}

// Returns null for a number outside the table, which GetInterpolationMode turns into nil.
const char* ViewInterpolationModeName(int mode)
{
    return mode >= 0 && mode < int(std::size(kInterpolationNames)) ? kInterpolationNames[mode] : nullptr;
}
