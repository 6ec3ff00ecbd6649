#pragma once
// The input values the preset components and storages ask for, each with a fresh call
// id; an input the component lacks gives the neutral value.
#include "engine/protocol/CInst.h"

namespace preset_inputs {

bool Linked(CInst& component, int input);
float Float(CInst& component, int input);
int Int(CInst& component, int input);
bool Boolean(CInst& component, int input);
CString Text(CInst& component, int input);

} // namespace preset_inputs
