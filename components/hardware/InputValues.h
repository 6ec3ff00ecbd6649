#pragma once
// The values a hardware component pulls from its own inputs, each with a fresh call id;
// an input without a connector gives 0, false or an empty text.
#include "engine/protocol/CInst.h"

int InputInt(CInst& component, int input);
float InputFloat(CInst& component, int input);
bool InputBoolean(CInst& component, int input);
CString InputString(CInst& component, int input);
bool IsInputLinked(CInst& component, int input);
