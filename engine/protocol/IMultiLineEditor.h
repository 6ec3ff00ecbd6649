#pragma once
// The code editor as the components and the schematic window reach it: the editor's
// library installs a factory at start; without one no editor is made and a component
// draws its code area plain. Window thread only.
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/window/WindowTypes.h"

#include <memory>

class CMultiLineStateData;
class CWnd;
class IEmbeddedEditor;

namespace Gdiplus {
class Graphics;
}

class IMultiLineEditor {
public:
    virtual ~IMultiLineEditor() = default;

    virtual void RestoreState(const CMultiLineStateData& state) = 0;
    virtual void SaveState(CMultiLineStateData& state) = 0;
    // Colours the text through the owner's colouring object, if it has one.
    virtual void Recolour() = 0;
    // Without a window: paints into `rect` of `g` at the zoom.
    virtual void RenderToGraphics(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, float zoom) = 0;
    virtual bool HasMoreBelow() = 0;
    virtual int GetTopLine() const = 0;
    // The caret to the start of `line` (clamped into the text).
    virtual void PutCaretOnLine(int line) = 0;
    // The editing window, a child of `parent` over `rect` with control id `id`; null when
    // it could not be made. The editor owns it.
    virtual CWnd* CreateEditingWindow(CWnd& parent, const RECT& rect, UINT id) = 0;
};

using MultiLineEditorFactory = std::unique_ptr<IMultiLineEditor> (*)(IEmbeddedEditor* owner);
// Null takes the factory away again.
void SetMultiLineEditorFactory(MultiLineEditorFactory factory);
// Null when no factory is installed.
std::unique_ptr<IMultiLineEditor> CreateMultiLineEditor(IEmbeddedEditor* owner);
