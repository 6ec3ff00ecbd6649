#pragma once
// The editing window of a code component, which the schematic window opens over the
// component's code area. The window's services (RepaintRequests.h) offer it by also
// deriving from this class; until they do, no editing window opens. The code editor
// window will stand behind it.
#include "platform/gdiplus/GdiplusTypes.h"

class CInst;
class CSchematicWnd;

struct CodeEditorRequest {
    Gdiplus::Rect pixels;    // the code area in window pixels, one pixel inside its edges
    bool hasClick = false;   // the caret goes where the user clicked:
    Gdiplus::Point click;    // the click in the editor's own pixels
    int caretLine = -1;      // or, without a click, to the start of this line (-1: left as it is)
    int firstLine = -1;      // the first line shown (-1: left as it is)
};

class CodeEditorServices {
public:
    virtual ~CodeEditorServices() = default;
    // True when the window opened; it reports its end through the component's
    // IEmbeddedEditor::OnEditFinished.
    virtual bool OpenCodeEditor(CSchematicWnd* view, CInst* component, const CodeEditorRequest& request) = 0;
};
