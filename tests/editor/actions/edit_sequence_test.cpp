// Sequences of edits over one fixture, each undone whole and redone whole: the saves come
// back byte for byte. The inputs are the fuzz target's kind of input: a few written to hit
// each kind, then many from a fixed generator.
#include "tests/editor/actions/EditSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using edit_sequence::EditSequenceBench;
using edit_sequence::Outcome;

void ExpectUndoneAndRedone(const std::vector<uint8_t>& input)
{
    EditSequenceBench bench;
    const Outcome o = bench.Run(input.data(), input.size());
    EXPECT_EQ(o.undone, o.start) << "undoing everything gives the schematic back";
    EXPECT_EQ(o.redone, o.end) << "redoing everything gives the end state back";
}

TEST(EditSequence, EachKindAloneAndMixedComesBackWhole)
{
    // kind, component, arguments...: component 0 to 2 the plain row, 3 the library
    // component, 4 the text edit, 5 the code, 6 and 9 the numbered modules.
    const std::vector<std::vector<uint8_t>> inputs = {
        {0, 3, 7},                      // a connector added to the library component
        {0, 3, 7, 1, 3, 8, 2, 3, 8, 1}, // added, taken away, moved
        {3, 3, 8, 1, 4, 3, 8, 9},       // a new type, a new name
        {5, 0, 2, 2, 2},                // a second link into the row
        {6, 1, 2, 7, 2, 2, 3, 2},       // the top link taken away, a link moved in order
        {8, 4, 1, 9, 4, 2, 10, 5, 3},   // text and state; the code component moved
        {0, 7, 2, 5, 7, 2, 8, 2},       // inside a numbered module: the copy gets it too
        {1, 12, 2, 6, 12, 2, 0, 255, 255}, // no component, bad indexes
        {10, 1, 3, 4, 11, 1, 11, 7},       // a component moved, then deleted; a module deleted
        {11, 0, 5, 1, 0, 0, 1, 3},         // a deleted component's link made and its connector
        {12, 5, 1},                        // a code edit
        {37, 37, 63, 37}, // a component deleted twice: the second delete does nothing
        {42, 17, 2},      // the text edit made a Float and back: its empty text comes back
        // An input added to the text edit, then a retype: no input is added there.
        {0, 147, 65, 146, 147, 147},
        {52, 212, 1, 16, 212, 50},
        // The library component's fixed input deleted, moved and a link moved onto it:
        // each does nothing, so the function name never takes a link's value.
        {1, 3, 2, 2, 3, 3, 0, 6, 3, 3},
        // An output added to a module, then a component in it deleted: the module's
        // connectors are its boundary components', so the output is never added.
        {0, 6, 0, 206, 215},
        // Links that close a loop: the library component's embed output to its own embed
        // input; the code component's output to its own input, then a second link in.
        {2, 29, 68, 197, 187, 68, 68, 68, 68, 68, 68, 176, 10, 180},
        {18, 18, 18, 18, 18, 18, 221, 18, 18, 18},
        // A link from a component in a module to one outside it: not made.
        {226, 34, 226, 3, 226},
        // An output added, a link made from it; all undone and redone: the link finds the
        // same output again.
        {0, 0, 0, 18, 0, 18, 18, 18},
        // A link into the library component's path: not made.
        {18, 0, 18, 16, 18},
        // A link into a deleted component, whose deletion and the linked one's then both
        // went away with the stack: not made.
        {24, 0, 18, 18, 18, 221, 18, 206, 18, 18, 18, 18, 17, 18},
        // A component deleted inside a module already deleted: left to the module's edit.
        {50, 0, 0, 0, 33, 219, 97, 115, 105, 110, 50, 0, 0, 0, 1, 50, 33, 219, 50, 226, 34, 226, 137, 226},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(::testing::PrintToString(input));
        ExpectUndoneAndRedone(input);
    }
}

} // namespace
