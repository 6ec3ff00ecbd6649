#include "platform/win/DebugLog.h"

#include "platform/win/Hook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Hook<void(const char*)>& DebugHook()
{
    static auto* hook = new Hook<void(const char*)>;
    return *hook;
}

void WriteToStderrWhenAsked(const char* text)
{
    const char* flag = std::getenv("CORVANE_DEBUG_LOG");
    if (!flag || !*flag)
        return;
    std::string line(text);
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

DebugLogHook SetDebugLogHook(DebugLogHook hook) { return DebugHook().Set(std::move(hook)); }

void OutputDebugStringA(const char* text)
{
    if (!text)
        text = "";
    if (const auto hook = DebugHook().Get())
        (*hook)(text);
    else
        WriteToStderrWhenAsked(text);
}
