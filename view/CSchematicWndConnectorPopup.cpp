// The connector popup as the schematic window opens it: the request built from the
// component, asked through the dialog service (whose built-in handler runs the popup),
// and its answer made into the type change or the connector command.
#include "editor/CIOModifierWnd.h"
#include "view/CSchematicWnd.h"

#include <algorithm>

void CSchematicWnd::OpenConnectorPopup(const CInstHandle& component, int index, POINT screen)
{
    const ConnectorRequest request = CIOModifierWnd::RequestFor(component, index, screen, this);
    const std::optional<ConnectorChoice> choice = GetDialogHandler().ChooseConnector(request);
    if (!choice)
        return;
    if (choice->command == ConnectorChoice::Command::Type) {
        // An answer only stands for a button the popup offered.
        if (choice->type == CIOModifierWnd::kGroupEnd ||
            std::find(request.types.begin(), request.types.end(), choice->type) == request.types.end())
            return;
        ChangeConnectorType(component, index, choice->type);
    } else {
        if (!request.editButtons)
            return; // the popup offers no editing buttons for this component
        ApplyConnectorCommand(component, index, CString(CIOModifierWnd::CommandText(choice->command)));
        if (choice->command == ConnectorChoice::Command::Rename)
            return; // the in-place rename paints itself
    }
    Redraw();
}
