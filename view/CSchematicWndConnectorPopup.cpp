// The connector popup as the schematic window opens it: the request built from the
// component, asked through the dialog service (whose built-in handler runs the popup),
// and its answer made into the type change or the connector command.
#include "editor/CIOModifierWnd.h"
#include "editor/actions/FixedConnectors.h"
#include "view/CSchematicWnd.h"

#include <algorithm>

namespace {

void ApplyRowCommand(CSchematicWnd& window, const CInstHandle& component, int index, ConnectorChoice::Command command)
{
    const CString text(CIOModifierWnd::CommandText(command));
    if (!fixed_connectors::KeepsRows(component) || !component.IsValidInputIndex(index)) {
        window.ApplyConnectorCommand(component, index, text);
        return;
    }
    // A row's input and output go together, as the component's own row handle adds and
    // takes them; moving one side alone would leave the row's data behind.
    switch (command) {
    case ConnectorChoice::Command::Add:
        window.ApplyConnectorCommand(component, index, text);
        window.ApplyConnectorCommand(component, component.GetInputCount() + index, text + "$");
        break;
    case ConnectorChoice::Command::Delete:
        window.ApplyConnectorCommand(component, component.GetInputCount() + index, text + "$");
        window.ApplyConnectorCommand(component, index, text);
        break;
    case ConnectorChoice::Command::Rename:
        window.ApplyConnectorCommand(component, index, text);
        break;
    default:
        break;
    }
}

} // namespace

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
        ApplyRowCommand(*this, component, index, choice->command);
        if (choice->command == ConnectorChoice::Command::Rename)
            return; // the in-place rename paints itself
    }
    Redraw();
}
