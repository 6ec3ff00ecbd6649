// The state machine: definitions as a table of texts with the events that follow and the
// state numbers they lead to, and what a reset and an attach do.
#include "components/logic/CInstStateMachine.h"
#include "tests/components/logic/LogicBench.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs a state machine through its links and checks the number and the validity it reports. A
// definition goes into the text source and is taken over by a trigger on input 1, an event goes
// into the integer source and is processed by a trigger on input 0, and a trigger on input 2
// resets. Results are pulled back from output 0 (the number) and output 1 (whether the definition
// was valid), while a probe counts the firings of output 0. Each case and test builds a bench of
// its own, so no machine state carries over.
constexpr int kMachine = 268;

class MachineBench : public LogicBench {
public:
    MachineBench()
    {
        Bench().Catalogue().Define(kMachine, {ctInt, ctString, ctTrigger}, {ctInt, ctBoolean});
        machine = Make<CInstStateMachine>(kMachine);
        events = Feed(machine, 0, ctInt);
        text = Feed(machine, 1, ctString);
        probe = Probe(machine, 0);
    }
    // The source has to hold the text before the trigger, which only tells the machine to fetch
    // it.
    void Define(const char* definition)
    {
        text->stringValue = definition;
        machine->L2R_TriggerId(machine->NextTriggerId(), 1);
    }
    void Event(int value)
    {
        events->intValue = value;
        machine->L2R_TriggerId(machine->NextTriggerId(), 0);
    }
    int Number() { return machine->R2L_GetInt(machine->NextTriggerId(), 0); }
    bool Valid() { return machine->R2L_GetBoolean(machine->NextTriggerId(), 1); }

    CInstStateMachine* machine = nullptr;
    CValueInst* events = nullptr;
    CValueInst* text = nullptr;
    CProbeInst* probe = nullptr;
};

// events and numbers run in parallel: numbers needs an entry for each event, as the loop indexes
// it by the event's position. With no events only the validity is checked.
struct MachineCase {
    const char* name;
    const char* definition;
    // False does not mean that nothing was taken over: with the trailing line break the text is
    // invalid, yet event 2 still leads to 1.
    bool valid;
    std::vector<int> events;
    std::vector<int> numbers; // the state number after each event
};

TEST(StateMachine, DefinitionsLeadEventsToTheirStates)
{
    // A -5 in the numbers means the event changed nothing, since each case starts from that
    // number. In the case of the two states 5, event 1 leads from state 1 to 5, and event 2 then
    // finds 2 -> 8, which belongs to the second of them.
    const MachineCase cases[] = {
        {"empty", "", true, {1, 2}, {-5, -5}},
        {"blanks only", "  \t ", true, {1}, {-5}},
        {"the default content written out", "s 0; 1 -> 2; s 2; 1 -> 0;", true, {1, 1, 1}, {2, 0, 2}},
        {"a transition before any state is dropped", "3 -> 7; s 1; 4 -> 2;", true, {3, 4}, {-5, 2}},
        {"the first matching transition wins", "s 1; 3 -> 1; 3 -> 2;", true, {3}, {1}},
        {"the later of two states 5 becomes current", "s 1; 1 -> 5; s 5; s 5; 2 -> 8;", true, {1, 2}, {5, 8}},
        {"a target without a state keeps the transitions", "s 1; 4 -> 9;", true, {4, 4}, {9, 9}},
        {"a trailing line break", "s 1; 2 -> 1;\n", false, {2}, {1}},
        {"an unfinished statement adds nothing", "s 1; 2 -> 3; s 3; 2 -> 1", false, {2, 2}, {3, 3}},
        {"negative numbers", "s -3; -1 -> -3;", true, {-1}, {-3}},
        {"no space needed", "s1;1->1;", true, {1}, {1}},
        {"a number beyond 32 bits", "s 1; 1 -> 4294967296;", false, {1}, {-5}},
        {"text the grammar cannot read", "s 1; x", false, {}, {}},
    };
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.name);
        MachineBench bench;
        bench.Event(1); // the default content: 0 -> 2
        // A lone state without transitions, entered by the reset below. No case leads to -5, so an
        // ignored event cannot be mistaken for a move.
        bench.Define("s -5;");
        bench.machine->L2R_TriggerId(bench.machine->NextTriggerId(), 2); // number -5
        bench.Define(c.definition);
        EXPECT_EQ(bench.Valid(), c.valid);
        for (size_t k = 0; k < c.events.size(); ++k) {
            bench.Event(c.events[k]);
            EXPECT_EQ(bench.Number(), c.numbers[k]) << "after event " << k;
        }
    }
}

TEST(StateMachine, ANewDefinitionKeepsTheNumberUntilTheNextEventOrReset)
{
    MachineBench bench;
    bench.Define("s 1; 1 -> 2; s 2; 1 -> 1;");
    bench.Event(1);
    EXPECT_EQ(bench.Number(), 2);
    const size_t fired = bench.probe->triggers.size();
    bench.Define("s 7; 1 -> 8;");
    EXPECT_EQ(bench.Number(), 2);
    EXPECT_EQ(bench.probe->triggers.size(), fired);
    // The number still shows 2, but the event is looked up in state 7, the first of the new
    // definition, and gives 8.
    bench.Event(1);
    EXPECT_EQ(bench.Number(), 8);
}

TEST(StateMachine, ResetFiresEvenWithoutStates)
{
    MachineBench bench;
    bench.Define("s 4; 1 -> 6;");
    bench.Event(1);
    bench.machine->L2R_TriggerId(bench.machine->NextTriggerId(), 2);
    EXPECT_EQ(bench.Number(), 4);
    bench.Define("");
    const size_t fired = bench.probe->triggers.size();
    bench.Event(1);
    EXPECT_EQ(bench.probe->triggers.size(), fired) << "no state: an event fires nothing";
    bench.machine->L2R_TriggerId(bench.machine->NextTriggerId(), 2);
    EXPECT_EQ(bench.probe->triggers.size(), fired + 1);
    EXPECT_EQ(bench.Number(), 4);
}

TEST(StateMachine, UntilADefinitionArrivesItRunsItsDefaultContent)
{
    LogicBench bench;
    bench.Bench().Catalogue().Define(kMachine, {ctInt, ctString, ctTrigger}, {ctInt, ctBoolean});
    auto* machine = bench.Make<CInstStateMachine>(kMachine);
    CValueInst* events = bench.Feed(machine, 0, ctInt);
    // Not valid before a definition was read, even though the default content already answers
    // events.
    EXPECT_FALSE(machine->R2L_GetBoolean(bench.NewId(), 1));
    for (int expected : {2, 0, 2}) {
        events->intValue = 1;
        machine->L2R_TriggerId(bench.NewId(), 0);
        EXPECT_EQ(machine->R2L_GetInt(bench.NewId(), 0), expected);
    }
    machine->OnAttach(); // reads the empty text of its unlinked input 1
    EXPECT_TRUE(machine->R2L_GetBoolean(bench.NewId(), 1));
    // The source still holds 1, but the empty definition left no states, so the number stays at 2.
    machine->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(machine->R2L_GetInt(bench.NewId(), 0), 2);
}

} // namespace
