#pragma once
// The example synth's front panel: two ring knobs, one a parameter, each drawn from the
// parameter's value, labelled with its name and dragged up and down to change it.
#include "platform/gdiplus/Gdiplus.h"

struct ExampleSchematic;
class CInst;

// The panel's colours: a calm dark slate, a dim track, a bright amber value and a pale
// label.
constexpr Gdiplus::ARGB kExamplePanelColour = 0xFF1E2630;
constexpr Gdiplus::ARGB kExampleTrackColour = 0xFF46525E;
constexpr Gdiplus::ARGB kExampleValueColour = 0xFFF0A830;
constexpr Gdiplus::ARGB kExampleTextColour = 0xFFE6EAEE;

// A knob's section on the panel, in grid squares; its ring of radius 4.5 sits in the
// middle, from 135 degrees (lower left) clockwise over the top for 270 degrees at value 1.
constexpr float kExampleKnobSize = 10;
constexpr float kExampleKnobY = 1;
constexpr float kExampleGainKnobX = 3;
constexpr float kExampleToneKnobX = 17;

// One knob's parameter: the preset string holding its name and the preset value.
struct ExampleKnobParameter {
    CInst* name;
    CInst* value;
    float x; // the knob's section, grid squares from the panel's left
};

// The panel on the example's module (30 x 12 grid squares): the background, then a knob
// for each parameter.
void AddExampleFrontPanel(ExampleSchematic& example, const ExampleKnobParameter* knobs, int count);
