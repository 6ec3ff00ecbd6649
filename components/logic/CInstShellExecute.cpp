#include "components/logic/CInstShellExecute.h"

#include "base/ChildReaper.h"
#include "base/Files.h"
#include "base/ProcessRunner.h"
#include "components/logic/InputPulls.h"
#include "engine/events/ThreadActivity.h"
#include "platform/win/DebugLog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool StartsWith(const CString& text, const char* prefix)
{
    return text.Left(int(strlen(prefix))) == prefix;
}

// A program named with a folder, made absolute against the current folder; a bare name
// stays as it is (it is looked up on PATH).
CString AbsoluteProgramPath(const CString& program)
{
    const std::string native = NativePath(program);
    if (native.find('/') == std::string::npos || native.front() == '/')
        return native.c_str();
    char current[4096] = {};
    if (!getcwd(current, sizeof current))
        return native.c_str();
    return (std::string(current) + "/" + native).c_str();
}

} // namespace

void CInstShellExecute::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 2)
        return;
    const CString program = input_pulls::Text(*this, 0, NextTriggerId());
    const CString arguments = input_pulls::Text(*this, 1, NextTriggerId());
    if (program == "open")
        OpenWithDesktop(arguments);
    else if (StartsWith(program, "runas"))
        RefuseRunAs();
    else
        Run(program, arguments);
    input_pulls::Fire(*this, 0, NextTriggerId());
}

void CInstShellExecute::Run(const CString& program, const CString& arguments)
{
    if (program.IsEmpty())
        return;
    if (!FitsCommandLine(program, arguments)) {
        OutputDebugStringA("Shell execute: the command line is too long; nothing started\n");
        return;
    }
    // The program starts in its own folder, so a relative path to it is taken from the
    // current folder before the child changes there.
    const CString path = AbsoluteProgramPath(program);
    std::vector<CString> argv{path};
    for (CString& word : SplitCommandLine(arguments))
        argv.push_back(std::move(word));
    const pid_t pid = StartProgram(argv, GetPathFolder(path));
    if (pid < 0)
        return;
    const bool wait = !input_pulls::Boolean(*this, 3, NextTriggerId()) &&
                      CurrentThreadActivity() != ThreadActivity::audioBlock;
    if (wait)
        WaitForProgram(pid);
    else
        ChildReaper::Instance().Adopt(pid);
}

void CInstShellExecute::RefuseRunAs()
{
    OutputDebugStringA("Shell execute: running as administrator refused\n");
    const auto show = [] { AfxMessageBox(kRunAsRefused, MB_OK | MB_ICONWARNING); };
    if (UiThread::IsUiThread())
        show();
    else
        PostToUiThread(show);
}
