#pragma once
// CInstCustomPrimitive: a module built from a built-in module resource that presents
// itself like a primitive: one column of inputs on the left edge, one of outputs on the
// right edge of its catalogue symbol.
#include "engine/modules/CInstCustom.h"

class CInstCustomPrimitive : public CInstCustom {
public:
    // An empty module filled from the resource; the position is set again afterwards,
    // because the stored body carries one of its own. Throws what the resource loader
    // throws for a resource without a body.
    CInstCustomPrimitive(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                         uint16_t resourceId);

    // The module's own layout, then input i at (0, 2i + 3) and output i at
    // (symbol width - 2, 2i + 3).
    void ArrangeConnectors() override;
};
