#pragma once
// What a component's own editing handle asks of the window that shows its schematic,
// without the engine's class: the connector editor's commands and the repaint of its
// connector strips. Both do nothing without a window.
#include "platform/mfc/CString.h"

class CInst;

// The command for the component (see SchematicViewServices::ApplyConnectorCommand).
void SendConnectorCommand(CInst& component, const CString& command, int index, int type);
// The strips left and right of the component.
void RedrawConnectorStrips(CInst& component);
