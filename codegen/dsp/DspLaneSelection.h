#pragma once
// The lanes written after an operand or an assignment target: a list in braces ("{0,2}")
// and a single lane in parentheses ("(1)").
struct DspLaneSelection {
    bool listed[4] = {};
    bool inForce = false; // the list leaves out at least one lane
    int single = -1;      // -1 for none

    void Clear() { *this = DspLaneSelection(); }
    void AddLane(int lane)
    {
        listed[lane & 3] = true;
        inForce = !(listed[0] && listed[1] && listed[2] && listed[3]);
    }
    bool Listed(int lane) const { return !inForce || listed[lane]; }
    bool Restricted() const { return inForce || single >= 0; }
    // Whether code that works lane by lane computes `lane` for this target.
    bool Computes(int lane) const { return single >= 0 ? single == lane : Listed(lane); }
    // The lanes that Listed and Computes answer true for, as bits 0 to 3.
    unsigned ListedLanes() const
    {
        return inForce ? unsigned(listed[0]) | unsigned(listed[1]) << 1 |
                             unsigned(listed[2]) << 2 | unsigned(listed[3]) << 3
                       : 15u;
    }
    unsigned ComputedLanes() const { return single >= 0 ? 1u << (single & 3) : ListedLanes(); }
};
