#pragma once
// The CustomLineCap class of our Ruby drawing API: a data object owning one line cap of
// our drawing layer made from a fill or a stroke path (in units of the pen's width). A
// pen given it keeps a copy. No saved text, no copies. Interpreter thread only, but for
// the pure function.
#include "platform/gdiplus/CustomLineCap.h"

#include <ruby.h>

#include <string>

// The cap of a CustomLineCap object that is our data object and holds a cap; null for
// anything else.
const Gdiplus::CustomLineCap* RubyCustomLineCapOf(VALUE value);

// A stroke cap word (upper-cased): "SQUARE" or "1" 1, "ROUND" or "2" 2, "TRIANGLE" or "3"
// 3; anything else flat 0.
int StrokeCapOfText(const std::string& upper);

// The initialiser (ruby/classes/RubyInitialisers.h), before the Pen's.
void InitCustomLineCapClass();
