/*
 * Runs an export command for the script on the schematic window's selection. A given point first
 * replaces the selection, then exactly one module must be selected, and its handle does the
 * export.
 */
#include "tools/editor/EditorExport.h"

#include "editor/CSchematicModifier.h"
#include "engine/handle/CInstHandle.h"
#include "tools/editor/EditorExit.h"
#include "view/CSchematicWnd.h"

void ExportSelectedModule(CSchematicWnd& view, const std::string& kind, const std::optional<POINT>& at)
{
    CSchematicModifier& modifier = view.GetModifier();
    if (at) {
        modifier.ClearSelection(false);
        modifier.SelectAt(modifier.PointFromModule(Gdiplus::PointF(float(at->x), float(at->y))), false);
    }
    const std::vector<CInstHandle> selection = modifier.CopySelection();
    // The size is tested first, so front() is not called on an empty selection.
    if (selection.size() != 1 || !selection.front().IsModule())
        throw EditorExit(kEditorExitUnanswered, "export " + kind + ": the selection is " +
                                                    std::to_string(selection.size()) +
                                                    " components, not one module");
    // Any kind other than "exe" takes the VST path.
    if (kind == "exe")
        selection.front().ExportExecutable();
    else
        selection.front().ExportVst();
}
