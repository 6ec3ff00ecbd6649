// Any definition text: the state machine's reader answers, and every state it keeps is whole.
#include "components/logic/CInstStateMachine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SMachDefinition definition = ReadStateMachineDefinition(text.c_str());
    for (const auto& state : definition.states)
        if (!state)
            std::abort();
    return 0;
}
