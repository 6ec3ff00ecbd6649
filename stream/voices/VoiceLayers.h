#pragma once
// The layers of the voice components: note and velocity ranges, one element per layer
// in each of four arrays. An array without element i does not restrict layer i.
#include <array>
#include <vector>

struct VoiceLayers {
    enum Range { rLowNote, rHighNote, rLowVelocity, rHighVelocity, rCount };
    std::array<std::vector<int>, rCount> ranges;

    // The largest array size.
    int Count() const;
    bool Matches(int layer, int note, int velocity) const;
    // The first matching layer, else -1 (also without layers).
    int FirstMatch(int note, int velocity) const;
    // The matching layers, ascending, into matches (cleared first); without layers the
    // single layer 0.
    void CollectMatches(int note, int velocity, std::vector<int>& matches) const;
};
