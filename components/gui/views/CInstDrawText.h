#pragma once
// Text on a front panel. Inputs: 1 Area (the layout rectangle), 2 Colour, 3 String,
// 4 Font (its size is in grid squares), 5 StringFormat. Without a font the text is
// Arial Black one grid square high; without a format it is centred both ways.
#include "components/gui/views/CInstDrawPrimitive.h"

class CInstDrawText : public CInstDrawPrimitive {
public:
    using CInstDrawPrimitive::CInstDrawPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
};
