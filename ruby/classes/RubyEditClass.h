#pragma once
// The RubyEdit class: each Ruby component's object in Ruby is a data object of it. The
// object holds a counted reference to its component, so an object that outlives its
// component finds nothing rather than freed memory. Also the $intern_ globals, which
// read and write the row of Ruby values of the component bound last. Interpreter
// thread only.
#include "ruby/host/RubyValueTable.h"

#include <ruby.h>

class CInst;

// A new RubyEdit object for the component.
VALUE NewRubyEditObject(CInst* component);
// The value is a RubyEdit data object.
bool RubyIsRubyEditObject(VALUE object);
// The component of a RubyEdit object while it lives; null otherwise.
CInst* RubyEditComponentOf(VALUE object);
// The component, detached from its engine, is deleted when the garbage collector frees
// its object (the host posts the deletion to our UI thread); false for no RubyEdit object.
bool HandOverToRubyEditObject(VALUE object, CInst* component);
// The row the $intern_ globals name (kNoRow: they read nil).
void BindRubyEditGlobals(RubyValueTable::Row row);
// Globals still bound to a row that goes away name nil slots from now on.
void UnbindRubyEditGlobals(RubyValueTable::Row row);

// The initialiser (ruby/classes/RubyInitialisers.h): the class, its prelude and the globals.
void InitRubyEditClass();
