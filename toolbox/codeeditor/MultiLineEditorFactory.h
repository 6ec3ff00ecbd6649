#pragma once
// Puts CMultiLineEditor behind CreateMultiLineEditor, for the components and the
// schematic window below this library. Once at start, on the window thread.
void InstallMultiLineEditorFactory();
