// Events on one thread while definitions arrive on another: the states an event walks are
// never those a definition is replacing.
#include "components/logic/CInstStateMachine.h"
#include "tests/components/logic/LogicBench.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(StateMachineConcurrency, EventsWhileDefinitionsArrive)
{
    LogicBench bench;
    bench.Bench().Catalogue().Define(268, {ctInt, ctString, ctTrigger}, {ctInt, ctBoolean});
    auto* machine = bench.Make<CInstStateMachine>(268);
    CValueInst* events = bench.Feed(machine, 0, ctInt);
    CValueInst* text = bench.Feed(machine, 1, ctString);
    events->intValue = 1;
    text->stringValue = "s 0; 1 -> 1; s 1; 1 -> 0;";
    std::thread definer([&] {
        for (int k = 0; k < 300; ++k)
            machine->L2R_TriggerId(machine->NextTriggerId(), 1);
    });
    for (int k = 0; k < 3000; ++k)
        machine->L2R_TriggerId(machine->NextTriggerId(), 0);
    definer.join();
    const int number = machine->R2L_GetInt(machine->NextTriggerId(), 0);
    EXPECT_TRUE(number == 0 || number == 1);
    EXPECT_TRUE(machine->R2L_GetBoolean(machine->NextTriggerId(), 1));
}

} // namespace
