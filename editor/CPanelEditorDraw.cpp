// The front-panel editor's overlay.
#include "editor/CPanelEditor.h"

void CPanelEditor::Draw(Gdiplus::Graphics*, float, const Gdiplus::PointF&) {}
