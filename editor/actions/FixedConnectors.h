#pragma once
// The connectors a component keeps first on each side, ahead of those its user adds (the
// user library component's path, name, embed, unload and call connectors and its three
// outputs): connector edits neither take them away, nor move them, nor put a connector
// before them. A module's connectors all stand for the module input and output components
// inside it, which alone make, order and take them: no connector edit touches them.
// Connector indexes are combined: inputs first, then outputs.
#include "engine/handle/CInstHandle.h"

namespace fixed_connectors {

// How many inputs and outputs stand fixed at the top of each side.
struct Counts {
    int inputs = 0;
    int outputs = 0;
};

Counts Of(const CInstHandle& handle);

// The connector at the combined index is one of the fixed ones.
bool IsFixed(const CInstHandle& handle, int index);

// A connector added after the combined index (-1 before the first input, -2 before the
// first output) would stand among the fixed ones.
bool AddingGoesAmongThem(const CInstHandle& handle, int after);

// A step of the connector at the combined index would swap it with a fixed one, or move a
// fixed one.
bool MovingTouchesThem(const CInstHandle& handle, int index, bool up);

// The component's added connectors come in rows, an input and the output at the same
// place on its side: a row is added or taken away whole, never one side of it.
bool KeepsRows(const CInstHandle& handle);

} // namespace fixed_connectors
