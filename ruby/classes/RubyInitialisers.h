#pragma once
// The initialisers that build our Ruby API once the interpreter has started, in order.
// Each runs under protection on the interpreter thread; one that raises ends the start-up
// as failed (the host then refuses every job).

struct RubyInitialiser {
    const char* name;
    void (*run)();
};

// The rows, in the order they run.
const RubyInitialiser* RubyInitialisersBegin();
const RubyInitialiser* RubyInitialisersEnd();

// The Kernel prelude: the bounded calls behind RubyCallWithTimeout, and exit! made an
// exception like exit (it would end the host's process otherwise).
void InitKernelPrelude();
