#pragma once
// corvane_editor: the editor run mode's program. Opens a schematic container or product
// in a frame of its own holding a schematic window (X11 on $DISPLAY, or headless), plays a
// script of input lines on it in virtual time, answers dialogs from an answers file, and
// writes a log, a picture and the saved schematic. Answers the exit status (EditorExit.h);
// nothing thrown leaves it, and what went wrong is written to err.
#include <ostream>
#include <string>
#include <vector>

int RunEditorProgram(const std::vector<std::string>& arguments, std::ostream& err);
