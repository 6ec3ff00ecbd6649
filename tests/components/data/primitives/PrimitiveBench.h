/*
 * Extends the data bench so that the primitive components can be made and wired in tests. A static
 * table gives the connector types for each type id, and the constructor enters every row in the
 * bench's catalogue, so a test has them defined as soon as the bench exists. A helper unlinks two
 * components and notifies both ends.
 */
#pragma once
// The data bench with the rows of the logic, counter and maths primitives, taken from
// their catalogue rows (connector types per input and output).
#include "tests/components/data/base/DataBench.h"

#include <initializer_list>

// A connector's place in its list is its input or output index. The lists do not own their
// elements: those written out in the static table last as long as it does, but a row assigned from
// a temporary list would be left dangling.
struct PrimitiveRow {
    int typeId;
    std::initializer_list<int> inputs;
    std::initializer_list<int> outputs;
};

// clang-format off
inline const PrimitiveRow kPrimitiveRows[] = {
    {439, {ctBoolean, ctBoolean}, {ctBoolean}}, {440, {ctBoolean, ctBoolean}, {ctBoolean}},
    {1020, {ctBoolean, ctBoolean}, {ctBoolean}}, {256, {ctBoolean}, {ctBoolean}},
    {197, {ctBoolean}, {ctTrigger}}, {198, {ctBoolean}, {ctTrigger}},
    {507, {ctInt, ctInt}, {ctInt}}, {1022, {ctInt, ctInt}, {ctInt}}, {1021, {ctInt, ctInt}, {ctInt}},
    {1023, {ctInt}, {ctInt}}, {508, {ctInt, ctInt}, {ctInt}}, {509, {ctInt, ctInt}, {ctInt}},
    {1006, {ctString, ctString, ctString, ctStringArray, ctStringArray, ctString}, {ctString}},
    {326, {ctTrigger, ctTrigger}, {ctInt}},
    {257, {ctTrigger, ctTrigger, ctInt, ctInt, ctInt, ctInt}, {ctInt, ctTrigger, ctTrigger}},
    {272, {ctInt, ctInt, ctTrigger, ctBoolean}, {ctInt, ctTrigger, ctTrigger}},
    {266, {ctInt, ctInt, ctInt}, {ctTrigger}},
    {305, {ctFloat}, {ctFloat}}, {306, {ctFloat}, {ctFloat}}, {303, {ctInt}, {ctInt}},
    {240, {ctFloat}, {ctFloat}},
    {410, {ctFloat}, {ctFloat}}, {411, {ctFloat}, {ctFloat}}, {412, {ctFloat}, {ctFloat}},
    {413, {ctFloat}, {ctFloat}}, {414, {ctFloat}, {ctFloat}}, {415, {ctFloat}, {ctFloat}},
    {416, {ctFloat}, {ctFloat}}, {417, {ctFloat}, {ctFloat}}, {418, {ctFloat}, {ctFloat}},
    {39, {ctFloat}, {ctFloat}},
    {283, {ctFloat}, {ctFloat}}, {99, {ctFloat, ctFloat}, {ctFloat}},
    {483, {ctTrigger, ctInt}, {ctInt}}, {19, {ctFloat}, {ctPoly}}, {37, {ctFloat}, {ctTrigger}},
};
// clang-format on

class PrimitiveBench : public DataBench {
public:
    PrimitiveBench()
    {
        for (const PrimitiveRow& row : kPrimitiveRows)
            Bench().Catalogue().Define(row.typeId, row.inputs, row.outputs);
    }
    // Unlinking as the editor does it: both ends hear that their links changed.
    static void Disconnect(CLink* link)
    {
        // Both ends are read first, as the link cannot be used once destroyed. They are told only
        // afterwards, so that each finds the link already gone.
        CConnectorOut* start = link->GetStart();
        CConnectorIn* end = link->GetEnd();
        link->Destroy();
        start->OnLinksChanged();
        end->OnLinksChanged();
    }
};
