#include "platform/win/MessagePump.h"

#include "platform/win/Hook.h"

namespace {

Hook<void()>& PumpHook()
{
    static auto* hook = new Hook<void()>;
    return *hook;
}

} // namespace

MessagePumpHook SetMessagePumpHook(MessagePumpHook hook) { return PumpHook().Set(std::move(hook)); }

void PumpWaitingMessages()
{
    if (const auto hook = PumpHook().Get())
        (*hook)();
}
