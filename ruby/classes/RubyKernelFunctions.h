#pragma once
// The functions our Ruby API offers all user code (Kernel), and the folders it names.
// Interpreter thread only, but for the two pure helpers.
#include <string>

// The message box style of an options text: buttons | icon | default button.
int MessageBoxStyleOf(std::string options);
// The virtual-key code isKeyPressed tests for a key text; 0 or below: none.
int VirtualKeyOfText(const std::string& key);

// $INSTALL_PATH and $EXE_PATH as Strings of the folders (backslashes made slashes), made
// natively so that no folder name is ever read as code, and the three folders pushed onto
// $LOAD_PATH behind what it holds.
void SetRubyPaths(const std::string& installFolder, const std::string& exeFolder);

// The initialisers (ruby/classes/RubyInitialisers.h): the paths first, then the functions.
void InitRubyPaths();
void InitKernelFunctions();
