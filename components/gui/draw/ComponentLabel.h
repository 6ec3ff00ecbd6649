#pragma once
// The caption box with a component's name, drawn above the component in the schematic.
#include "platform/gdiplus/Graphics.h"
#include "platform/mfc/CString.h"

// position: the top-left of the caption's text in grid units; width: the component's
// width in grid units. A caption wider than the component is centred over it.
void DrawComponentLabel(Gdiplus::Graphics* graphics, const CString& text,
                        const Gdiplus::PointF& position, float width, float zoom);
