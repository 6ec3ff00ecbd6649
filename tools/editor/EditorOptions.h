#pragma once
// The command line of corvane_editor:
//   corvane_editor SCHEMATIC [--headless] [--size WxH] [--script F] [--answers F] [--log F]
//                  [--png F] [--save F] [--toolbox] [--toolbox-png F] [--path-bar]
// --toolbox opens the toolbox beside the schematic; --toolbox-png writes its picture at the
// end (and implies --toolbox).
// --path-bar shows the module path bar above the schematic window and the status bar under
// it, inside the same size.
#include <string>
#include <vector>

struct EditorOptions {
    std::string schematic;
    bool headless = false;
    bool pathBar = false;
    int width = 640;
    int height = 480;
    std::string script;
    std::string answers;
    std::string log;
    std::string png;
    std::string save;
    bool toolbox = false;
    std::string toolboxPng;

    // Nothing to play and nothing to write: the window stays open until it is closed.
    bool Interactive() const
    {
        return script.empty() && log.empty() && png.empty() && save.empty() && toolboxPng.empty();
    }
};

constexpr int kEditorMaxSide = 16384;

// Throws EditorExit (bad input) for a word it does not know, a missing value, a size that is
// not WxH of 1 to kEditorMaxSide, an option given twice, or no schematic.
EditorOptions ParseEditorOptions(const std::vector<std::string>& arguments);
extern const char* const kEditorUsage;
