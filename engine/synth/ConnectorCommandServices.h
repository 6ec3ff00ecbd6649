#pragma once
// What the schematic window does with a connector command of a component that edits its
// own connectors ("*Add", "*Delete"; the index counts the inputs first, then the outputs,
// and -2 names the first output of a component that has none yet): it performs it as an
// undoable editing step. The window's services (RepaintRequests.h) offer it by also
// deriving from this class; until the window's editing does, nothing performs it.
#include "platform/mfc/CString.h"

class CInstHandle;
class CSchematicWnd;

class ConnectorCommandServices {
public:
    virtual ~ConnectorCommandServices() = default;
    virtual void ApplyConnectorCommand(CSchematicWnd* view, const CInstHandle& component, int index,
                                       const CString& command) = 0;
};
