#pragma once
// The colour a colour constant or a colour dialog component holds, as a state record (red
// in the low byte, then green and blue; top byte 0). One class for each, so a record is
// only ever applied to the kind of component that made it.
#include "engine/protocol/CStateData.h"
#include "platform/win/WinTypes.h"

#include <memory>

template <class Tag> class ColourStateData final : public CStateData {
public:
    explicit ColourStateData(COLORREF colour) : m_colour(colour & 0xFFFFFFu) {}
    std::unique_ptr<CStateData> Clone() const override { return std::make_unique<ColourStateData>(*this); }
    COLORREF GetColour() const { return m_colour; }

private:
    COLORREF m_colour;
};

struct ColourEditTag;
struct ColourDialogTag;
using CColorEditStateData = ColourStateData<ColourEditTag>;
using CColorDialogStateData = ColourStateData<ColourDialogTag>;
