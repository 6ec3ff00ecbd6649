/*
 * Registers a maker of CMultiLineEditor, so code that knows only IMultiLineEditor can create one
 * and owns it through the unique_ptr.
 */
#include "toolbox/codeeditor/MultiLineEditorFactory.h"

#include "engine/protocol/IMultiLineEditor.h"
#include "toolbox/codeeditor/CMultiLineEditor.h"

namespace {

std::unique_ptr<IMultiLineEditor> MakeEditor(IEmbeddedEditor* owner)
{
    return std::make_unique<CMultiLineEditor>(owner);
}

} // namespace

void InstallMultiLineEditorFactory() { SetMultiLineEditorFactory(&MakeEditor); }
