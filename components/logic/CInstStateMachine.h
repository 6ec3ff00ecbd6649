#pragma once
// A finite state machine whose states and transitions are written as text:
//     s 0; 1 -> 2; s 2; 1 -> 0;
// declares state 0 with a transition on event 1 to state 2, and state 2 with one back.
// Integer events at input 0 move it, input 1 brings a new definition, input 2 resets it to
// its first state; output 0 is the current state number, output 1 whether the last
// definition read to its end.
//
// A definition is read into states of its own and swapped in under the machine's mutex,
// which events and resets take too; no output fires while it is held.
#include "engine/protocol/CInst.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct CSMachTransition {
    int32_t eventValue = 0;
    int32_t target = 0;
};

struct CSMachState {
    int32_t number = 0;
    std::vector<CSMachTransition> transitions;
};

using CSMachStates = std::vector<std::unique_ptr<CSMachState>>;

// The outcome of reading a definition text: the states declared, in order, and whether the
// grammar read the whole text. The states declared before a fault are kept.
struct SMachDefinition {
    CSMachStates states;
    bool valid = false;
};
SMachDefinition ReadStateMachineDefinition(const char* text);

class CInstStateMachine : public CInst {
public:
    CInstStateMachine(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;

private:
    void Define(CallId id);
    void Event(CallId id);
    void Reset(CallId id);
    void FireAt(int output, CallId id);

    std::mutex m_mutex; // guards the states and the current state
    CSMachStates m_states;
    CSMachState* m_current = nullptr;
    std::atomic<int32_t> m_number{0};
    std::atomic<bool> m_valid{false};
};
