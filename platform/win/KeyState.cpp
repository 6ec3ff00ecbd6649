#include "platform/win/KeyState.h"

#include "platform/win/Hook.h"

namespace {

Hook<SHORT(int, KeyStateQuery)>& Provider()
{
    static auto* hook = new Hook<SHORT(int, KeyStateQuery)>;
    return *hook;
}

SHORT Ask(int vk, KeyStateQuery query)
{
    const auto provider = Provider().Get();
    return provider ? (*provider)(vk, query) : SHORT(0);
}

} // namespace

KeyStateProvider SetKeyStateProvider(KeyStateProvider provider)
{
    return Provider().Set(std::move(provider));
}

SHORT GetKeyState(int vk) { return Ask(vk, KeyStateQuery::AtMessage); }
SHORT GetAsyncKeyState(int vk) { return Ask(vk, KeyStateQuery::Now); }
