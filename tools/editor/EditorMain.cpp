// corvane_editor: see EditorProgram.h.
#include "tools/editor/EditorProgram.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Skips argv[0], the program's name; the result becomes the exit status.
    return RunEditorProgram(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
