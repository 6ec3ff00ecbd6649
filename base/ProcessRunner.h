#pragma once
// Runs an external program and collects what it writes to its standard output and
// standard error. The program is started directly from an argument vector, never through
// a shell, so no text in the arguments can change what runs.
#include "platform/mfc/CString.h"

#include <sys/types.h>
#include <vector>

// The exit status of a run: the program's exit code, or -1 when it could not be started,
// was refused, or ended by a signal.
struct ProcessResult {
    CString output;
    int exitCode = -1;
};

// Runs argv[0] (found through PATH when it names no folder) with argv[1...] in workFolder
// (the caller's folder when empty), standard input empty, and waits for it to end.
ProcessResult RunProgram(const std::vector<CString>& argv, const CString& workFolder,
                         bool pumpMessages = false);

// The command line is program, one space, arguments; one of 1024 characters or more is
// not run (empty result). arguments is split as a command line is: white space separates,
// double quotes group and are removed, \" is a quote. With pumpMessages, a waiting
// progress window handles its events between reads. The exit code goes to *exitCode when
// given.
CString RunProcessWithOutput(const CString& program, const CString& arguments,
                             const CString& workFolder, bool pumpMessages,
                             int* exitCode = nullptr);

// The argument words of a command-line text, as RunProcessWithOutput splits them.
std::vector<CString> SplitCommandLine(const CString& arguments);

// A command line of program, one space and arguments is short enough to be started.
bool FitsCommandLine(const CString& program, const CString& arguments);

// Starts argv[0] (found through PATH when it names no folder) with argv[1...] in
// workFolder (the caller's folder when empty), with standard input, output and error on
// /dev/null, and does not wait. Answers the child's pid, or -1 when it did not start.
// The caller waits for the child (WaitForProgram) or hands it to the ChildReaper.
pid_t StartProgram(const std::vector<CString>& argv, const CString& workFolder);
// Waits for that child to end; its exit code, or -1 when it ended by a signal.
int WaitForProgram(pid_t pid);

// Hands target, as one argument, to the desktop's opener (xdg-open) without waiting; the
// reaper collects the opener. False when it did not start or target is empty.
bool OpenWithDesktop(const CString& target);
