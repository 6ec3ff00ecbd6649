/*
 * Keeps one process-wide slot for the interpreter's start function, filled through
 * SetRubyHostStart and called by StartRubyHost, and passes on the drawing library's start-up
 * status as an int.
 */
#include "shell/StartupSeams.h"

#include "platform/gdiplus/GdiplusStartup.h"

#include <atomic>

namespace {
std::atomic<RubyHostStart>& InstalledRubyHostStart()
{
    static std::atomic<RubyHostStart> start{nullptr};
    return start;
}
} // namespace

void SetRubyHostStart(RubyHostStart start)
{
    InstalledRubyHostStart().store(start);
}

void StartRubyHost()
{
    if (RubyHostStart start = InstalledRubyHostStart().load())
        start();
}

int GdiplusStartupHelper()
{
    return int(Gdiplus::StartGdiplusForProcess());
}
