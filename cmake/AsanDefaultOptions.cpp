// Compiled into the executables of the AddressSanitizer build only.
//
// The embedded Ruby interpreter (libruby, loaded as a dependency of our libraries) keeps
// its per-thread state in dynamic TLS. The sanitizer runtime of our compiler records the
// blocks of dynamic TLS by intercepting __tls_get_addr and, with the glibc we build on,
// records nonsense ranges for them; the leak check at the end of the process then faults
// while it scans them ("Tracer caught signal 11"). Without the interception the leak check
// scans the threads' static TLS and stacks as before.
//
// The interpreter also gives each thread it makes an alternate signal stack of its own
// (for its stack-overflow check), replacing the one the sanitizer set; at the thread's
// end the sanitizer then tries to unmap the interpreter's stack as if it were its own and
// aborts ("failed to deallocate"). The sanitizer sets no alternate stacks of its own here.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0:use_sigaltstack=0";
}
