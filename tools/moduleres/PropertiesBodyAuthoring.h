#pragma once
// The bodies of the properties modules (resources 4000 to 4004): the ready-made controls a
// property control shows on the properties panel of its module. Each body holds module
// inputs 0 (the owner's value), 1 (its name, the label) and 2 (empty), with 3 on the owner's
// property strings where the control needs them, and module output 0 with the edited
// value, which the owner pulls when the output fires. Its panels (front panels of the
// body) each hang from a View wireless input named "Properties", which the properties
// panel around the owner reaches.
//
//   4000 "EditControl"   the label; a front-panel edit box of input 0
//   4001 "ColourControl" the label; a swatch of input 0, a click opens the colour dialog
//   4002 "PushButton"    one panel: a labelled button, a click fires output 0
//   4003 "CheckBox"      the label; a box ticked by input 0, a click sends the other value
//   4004 "Drop List"     the label; the value and a drop list of input 3 marking input 0
//
// Every body but the button's has two panels, the label's and the control's.
#include "tools/moduleres/BuiltInModuleAuthoring.h"

#include <vector>

// The five bodies, 4000 first.
std::vector<AuthoredBody> AuthorPropertiesBodies();
