#pragma once
// The script's "export exe|vst": the export command on the one module selected in the
// schematic window, as the action panel and the selection menu run it.
#include "platform/window/WindowTypes.h"

#include <optional>
#include <string>

class CSchematicWnd;

// at, when given, is a point of the window whose component becomes the selection first.
// Throws EditorExit (unanswered) when the selection is not one module.
void ExportSelectedModule(CSchematicWnd& view, const std::string& kind, const std::optional<POINT>& at);
