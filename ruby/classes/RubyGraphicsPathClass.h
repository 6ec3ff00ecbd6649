#pragma once
// The GraphicsPath class of our Ruby drawing API: a data object owning one path of our
// drawing layer, in grid units (fill mode winding). Drawing, clipping, hit tests and
// brushes use copies; only its own methods change it. No saved text, no copies.
// Interpreter thread only.
#include "platform/gdiplus/GraphicsPath.h"

#include <ruby.h>

#include <memory>

// The path of a GraphicsPath object that is our data object and holds a path; null for
// anything else.
const Gdiplus::GraphicsPath* RubyGraphicsPathOf(VALUE value);
// A copy scaled by `scale` in both directions: grid units to pixels.
std::unique_ptr<Gdiplus::GraphicsPath> ScaledPathCopy(const Gdiplus::GraphicsPath& path, float scale);

// The initialiser (ruby/classes/RubyInitialisers.h), after the brushes'.
void InitGraphicsPathClass();
