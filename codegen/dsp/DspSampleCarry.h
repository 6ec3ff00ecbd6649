#pragma once
// Whether a translated text carries anything from one sample to the next. Code that
// carries nothing computes each sample from that sample's inputs alone, so its lanes may
// hold four consecutive samples instead of one sample four times.
//
// A scalar variable (or output) read before the sample's code has written it holds the
// previous sample's value: a filter's state, a phase, `x = x * 0.5 + in`; unless the code
// never writes it at all and its initial value is the same in every lane (no list of
// lanes, no random value), which leaves it the same for every sample. The code is
// straight-line within a sample unless it hops or loops, so "written before read on every
// path" is written before read in the order of the text. Anything else that ties one
// sample to another, or one lane to another, makes the text carry: a stage other than the
// sample's own (stage 0 runs once, stages 1 and 3 in other orders), a hop (every n-th
// sample), a loop (its count may skip the writes), an element written to an array (the
// array keeps it), a read or write of chosen lanes, and a write to an input (its slot is
// its source's, which other code may read before this code runs).
//
// Reads are recorded as the parser meets them, writes when their statement completes, so
// a read the parser tries and abandons can only make the answer more careful.
#include <string>
#include <string_view>
#include <unordered_map>

class DspSampleCarry {
public:
    void Clear();

    // A declared item and its initialiser text ("" or "= ..."): inputs hold the sample's
    // own value before any code runs.
    void Declare(std::string_view keyword, std::string_view name, std::string_view initialiser);
    // A read of a scalar by name; `constant` when the name turned out to be a named
    // constant, which holds no value of any sample.
    void Read(std::string_view name, bool constant);
    // A completed assignment to a scalar; `compound` (+=, *= ...) reads the target first.
    void Write(std::string_view name, bool compound);
    // Something that ties samples or lanes together (see above).
    void Carry() { m_carries = true; }

    bool CarriesNothing() const;

private:
    struct Use {
        bool input = false;
        bool sameLanes = true;
        bool written = false;
        bool readUnwritten = false;
    };

    std::unordered_map<std::string, Use> m_names;
    bool m_carries = false;
};
