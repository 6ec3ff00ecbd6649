#pragma once
// Two small classes of our Ruby API. CustomModule: a reference to a module (a Ruby
// component's parent) through its proxy, so that one Ruby keeps after its module went
// answers an empty caption instead of reading freed memory. LineFormat: a parse method's
// view of the code editor's line-format store, valid only for the length of the parse
// call; a kept one raises TypeError. Interpreter thread only.
#include <ruby.h>

class CInst;
class CLineFormatStore;

// A new CustomModule for the module (nil for none).
VALUE WrapCustomModule(CInst* module);
// A LineFormat over the store; Unwrap clears its pointer once the call ended.
VALUE WrapLineFormat(CLineFormatStore* store);
void UnwrapLineFormat(VALUE lineFormat);

// The initialisers (ruby/classes/RubyInitialisers.h).
void InitCustomModuleClass();
void InitLineFormatClass();
