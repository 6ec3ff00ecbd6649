/*
 * Gives parameterised tests two constant tables of labelled snippets to run the translator over.
 * The tables pair up by theme: a local written first stands in one and the same kind of local read
 * first in the other, so a checker that ignored the order of reads and writes would fail one of
 * them. A case's label is also what it prints as, so a failing case can be told by its words.
 */
#pragma once
// DSP code texts whose every sample is computed from that sample's inputs alone, and
// texts that tie one sample (or one lane) to another in each of the ways the translator
// knows of.
#include <ostream>

namespace dsp_carry_texts {

// Both pointers refer to string literals, so a case can be copied freely and owns nothing.
struct CarryCase {
    const char* what;
    const char* text;
};

// Lives in the namespace of CarryCase so that argument-dependent lookup finds it when a test
// framework streams a case.
inline std::ostream& operator<<(std::ostream& out, const CarryCase& c)
{
    return out << c.what;
}

// Locals may appear here as long as no old value reaches the output: the 0.5 that x starts with is
// overwritten by in0 before x is read.
inline const CarryCase kFeedForward[] = {
    {"out = in", "streamin in0; streamout out0; out0 = in0;"},
    {"a local written first", "streamin in0; streamout out0; float x; x = in0; x = x * 0.999 + 0.0001; out0 = x;"},
    {"one nested expression", "streamin in0; streamout out0; out0 = ((in0) * 0.999 + 0.0001) * 0.999 + 0.0001;"},
    {"an initialised local written before read", "streamin in0; streamout out0; float x = 0.5; x = in0; out0 = x * x;"},
    {"a constant never written", "streamin in0; streamout out0; float g = 0.25; out0 = in0 * g;"},
    {"a named constant", "streamin in0; streamout out0; float PI; out0 = in0 * PI;"},
    {"an output written, then read", "streamin in0; streamout out0, out1; out0 = in0 + 1; out1 = out0 * 2;"},
    {"a conditional", "streamin in0; streamout out0; out0 = in0 > 0 ? in0 : -in0;"},
    {"built-in functions", "streamin in0; streamout out0; float y; y = sin1(in0); out0 = max(abs(y), sqrt(in0));"},
    {"a table read", "streamin in0; streamout out0; float t[4] = {1,2,3,4}; int i; i = in0; out0 = t[i];"},
    {"a stage-2 block", "streamin in0; streamout out0; stage(2) { out0 = in0 * 2; }"},
    {"two inputs", "streamin a, b; streamout o; float s; s = a + b; o = s * s;"},
};

// With x at 0 and two inputs of 1, the first text yields 1 and then 1.5, so equal inputs give
// different outputs. Some entries are placed by the construct they use rather than by such a
// result: each pass of the loop stores the same in0.
inline const CarryCase kCarrying[] = {
    {"state read before written", "streamin in0; streamout out0; float x; x = x * 0.5 + in0; out0 = x;"},
    {"a phase", "streamout out0; float p; p = p + 0.01; out0 = p;"},
    {"a compound assignment", "streamin in0; streamout out0; float s; s += in0; out0 = s;"},
    {"a delay of one sample", "streamin in0; streamout out0; float z; out0 = z; z = in0;"},
    {"an output read before written", "streamin in0; streamout out0; out0 = out0 * 0.5 + in0;"},
    {"a table write", "streamin in0; streamout out0; float t[4]; int i; t[i] = in0; out0 = in0;"},
    {"stage-0 code", "streamin in0; streamout out0; float g; stage(0) { g = 2; } out0 = in0 * g;"},
    {"stage-3 code", "streamin in0; streamout out0; stage(3) { out0 = in0; }"},
    {"a hop", "streamin in0; streamout out0; hop(4) { out0 = in0; }"},
    {"a loop", "streamin in0; streamout out0; float x; loop(4) { x = in0; } out0 = x;"},
    {"a lane read", "streamin in0; streamout out0; out0 = in0(1);"},
    {"a lane mask read", "streamin in0; streamout out0; out0 = in0{0,2};"},
    {"a lane written", "streamin in0; streamout out0; out0(0) = in0;"},
    {"a constant other in each lane", "streamin in0; streamout out0; float g = {1,2,3,4}; out0 = in0 * g;"},
    {"an input written", "streamin in0; streamout out0; in0 = in0 * 2; out0 = in0;"},
    {"a name no declaration gave", "streamin in0; streamout out0; out0 = in0 * _PI;"},
};

} // namespace dsp_carry_texts
