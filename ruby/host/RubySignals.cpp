#include "ruby/host/RubySignals.h"

#include "codegen/asm/run/AsmFaultFilter.h"

#include <ruby.h>

#include <array>
#include <csignal>
#include <pthread.h>

namespace {

// The signals that starting Ruby 3.1 replaces.
constexpr std::array kRubySignals = {SIGHUP, SIGINT,  SIGQUIT, SIGILL,  SIGBUS,  SIGUSR1, SIGSEGV,
                                     SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGCHLD, SIGVTALRM, SIGSYS};

struct SignalTable {
    struct sigaction saved[NSIG];
    struct sigaction ruby[NSIG];
};

SignalTable& Table()
{
    static SignalTable table{}; // see the header: a handler's only way to its actions
    return table;
}

void CallAction(const struct sigaction& action, int sig, siginfo_t* info, void* context)
{
    if (action.sa_flags & SA_SIGINFO) {
        if (action.sa_sigaction)
            action.sa_sigaction(sig, info, context);
        return;
    }
    if (action.sa_handler == SIG_IGN)
        return;
    if (action.sa_handler == SIG_DFL) {
        if (sig == SIGCHLD)
            return; // the default of SIGCHLD is to ignore it
        // The default of a fault is to end the process: let the instruction fault again
        // with the default action in place.
        signal(sig, SIG_DFL);
        return;
    }
    action.sa_handler(sig);
}

void ChildHandler(int sig, siginfo_t* info, void* context)
{
    CallAction(Table().ruby[sig], sig, info, context);
    CallAction(Table().saved[sig], sig, info, context);
}

void FaultHandler(int sig, siginfo_t* info, void* context)
{
    if (ruby_native_thread_p())
        CallAction(Table().ruby[sig], sig, info, context);
    else
        CallAction(Table().saved[sig], sig, info, context);
}

void InstallChained(int sig, void (*handler)(int, siginfo_t*, void*))
{
    struct sigaction action = Table().ruby[sig];
    action.sa_flags |= SA_SIGINFO;
    action.sa_sigaction = handler;
    sigaction(sig, &action, nullptr);
}

} // namespace

RubySignalGuard::RubySignalGuard()
{
    InstallAsmFaultHandler();
    for (int sig : kRubySignals)
        sigaction(sig, nullptr, &Table().saved[sig]);
}

void RubySignalGuard::RestoreAfterStart()
{
    for (int sig : kRubySignals) {
        sigaction(sig, nullptr, &Table().ruby[sig]);
        switch (sig) {
        case SIGVTALRM:
            break;
        case SIGCHLD:
            InstallChained(sig, ChildHandler);
            break;
        case SIGSEGV:
        case SIGBUS:
            InstallChained(sig, FaultHandler);
            break;
        default:
            sigaction(sig, &Table().saved[sig], nullptr);
            break;
        }
    }
}

void RubySignalGuard::BlockPipeSignalOnThisThread()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}
