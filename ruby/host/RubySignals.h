#pragma once
// The signal actions around starting the interpreter. Starting Ruby replaces the handlers
// of many signals the process (the host, our fault filter for compiled code) relies on.
// RubySignalGuard saves every action before the start and, after it, puts them back but
// for the few where Ruby's handling must stay:
//   - SIGVTALRM stays Ruby's (its thread scheduling timer);
//   - SIGCHLD runs Ruby's handler and then the saved one (Ruby's waits for its own
//     children, e.g. system('true'), depend on it);
//   - SIGSEGV and SIGBUS on a thread the interpreter owns go to Ruby's handler (a stack
//     overflow there becomes SystemStackError); on any other thread down the saved chain,
//     which starts with the fault filter of compiled code.
// The saved and Ruby's actions live in one process-wide table: a signal handler has no
// other way to find them. Only the interpreter thread writes it, once, before any handler
// of ours is installed.

class RubySignalGuard {
public:
    // Saves every action; installs the compiled-code fault filter first so that it is
    // the saved action of the fault signals.
    RubySignalGuard();
    // Puts the actions back as described above. Call once, after Ruby has started.
    void RestoreAfterStart();
    // SIGPIPE is blocked on the calling thread (and the threads Ruby starts from it):
    // a write to a closed pipe is Errno::EPIPE, never the end of the process.
    static void BlockPipeSignalOnThisThread();
};
