#pragma once
// The View class of our Ruby drawing API: what a draw method draws through. A View holds
// the panel's surface for one draw call (a shared record the painting code clears), the
// grid step (pixels per grid unit) and the view area; Ruby code cannot make one. Every
// coordinate it takes is in grid units, scaled by the grid step. Interpreter thread only.
#include "ruby/classes/RubyViewSurface.h"

#include <ruby.h>

#include <memory>

// A new View over the context.
VALUE RubyViewNew(const RubyDrawContext& context);
// The View lets go of its surface: it draws nothing from now on.
void RubyViewDetach(VALUE view);
// A View object that is our data object: its grid step and its surface record (null once
// detached). False for anything else.
bool RubyViewOf(VALUE value, float& gridStep, std::shared_ptr<RubyViewSurface>& surface);

// The initialiser (ruby/classes/RubyInitialisers.h), last of the drawing classes.
void InitViewClass();
