#pragma once
// What the schematic window does with a code component's finished edit: it records the
// change from `before` to `after` as one undoable step. The window's services
// (RepaintRequests.h) offer it by also deriving from this class; until the window's
// editing does, nothing records it. The window's undo stack will stand behind it.
#include "engine/protocol/CMultiLineStateData.h"

class CInst;
class CSchematicWnd;

class CodeChangeServices {
public:
    virtual ~CodeChangeServices() = default;
    virtual void RecordCodeChange(CSchematicWnd* view, CInst* component, const CMultiLineStateData& before,
                                  const CMultiLineStateData& after) = 0;
};
