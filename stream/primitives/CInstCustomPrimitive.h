#pragma once
// CInstCustomPrimitive: a module built from a built-in module resource that presents
// itself like a primitive: one column of inputs on the left edge, one of outputs on the
// right edge of its catalogue symbol. It is stored like a primitive too: its type id and
// the common record, never its contents, which the resource gives again on every load,
// so a schematic never holds a copy of the resource that could drift from it.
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

    // The common record of a component (position and name); the contents stay those of
    // the resource.
    void Load(CArchive& ar, int16_t fileVersion) override;
    // The type id and the common record.
    void Save(CArchive& ar) override;
    // A new component of the same type (built from the resource again) with this one's
    // common record.
    CInst* Clone(CInstCustom* target) override;

private:
    void DropCatalogueConnectors();
};
