/*
 * Tests a note and velocity against the ranges of each layer, held in four arrays that may differ
 * in length; the longest sets how many layers there are. One inclusive test per layer serves both
 * the search for the first match and the gathering of all matches.
 */
#include "stream/voices/VoiceLayers.h"

#include <algorithm>

int VoiceLayers::Count() const
{
    size_t count = 0;
    for (const std::vector<int>& range : ranges)
        count = std::max(count, range.size());
    return int(count);
}

bool VoiceLayers::Matches(int layer, int note, int velocity) const
{
    auto within = [&](Range r, int value, bool low) {
        const std::vector<int>& range = ranges[size_t(r)];
        // With low notes {0, 60} and an empty high-note array, layer 1 has no upper bound and
        // takes note 60 and above.
        if (size_t(layer) >= range.size())
            return true;
        return low ? range[size_t(layer)] <= value : value <= range[size_t(layer)];
    };
    return within(rLowNote, note, true) && within(rHighNote, note, false) &&
           within(rLowVelocity, velocity, true) && within(rHighVelocity, velocity, false);
}

int VoiceLayers::FirstMatch(int note, int velocity) const
{
    const int count = Count();
    for (int layer = 0; layer < count; ++layer) {
        if (Matches(layer, note, velocity))
            return layer;
    }
    return -1;
}

void VoiceLayers::CollectMatches(int note, int velocity, std::vector<int>& matches) const
{
    matches.clear();
    const int count = Count();
    if (count == 0) {
        matches.push_back(0);
        return;
    }
    for (int layer = 0; layer < count; ++layer) {
        if (Matches(layer, note, velocity))
            matches.push_back(layer);
    }
}
