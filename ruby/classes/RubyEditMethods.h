#pragma once
// The native methods of RubyEdit: outputs, inputs, scheduled methods, watches, time and
// time-out. What must happen elsewhere goes into the host's engine and window lists and is
// queued after the job. Interpreter thread only.

// The initialiser (ruby/classes/RubyInitialisers.h); runs after the class exists.
void InitRubyEditMethods();
