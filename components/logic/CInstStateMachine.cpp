#include "components/logic/CInstStateMachine.h"

#include "components/shared/rules/RuleObject.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <cstring>

namespace {

namespace sp = rules::sp;

// What the grammar's actions fill while one definition is read.
struct DefinitionContext {
    CSMachStates states;
    CSMachState* defining = nullptr;
    int32_t pendingState = 0;
    int32_t pendingEvent = 0;
    int32_t pendingTarget = 0;

    void DeclareState()
    {
        states.push_back(std::make_unique<CSMachState>());
        states.back()->number = pendingState;
        defining = states.back().get();
    }
    void AddTransition()
    {
        if (defining)
            defining->transitions.push_back({pendingEvent, pendingTarget});
    }
};

// definition := { "s" integer ";" | integer "->" integer ";" }, white space (as the C
// locale classifies it) skipped before every token.
bool RunDefinitionGrammar(const char*& first, const char* last, DefinitionContext& context)
{
    const auto store = [](int32_t& field) { return [&field](int32_t value) { field = value; }; };
    const auto declare = [&context](rules::Iterator, rules::Iterator) { context.DeclareState(); };
    const auto add = [&context](rules::Iterator, rules::Iterator) { context.AddTransition(); };
    const sp::int_parser<int32_t> integer;
    const auto statement =
        (sp::ch_p('s') >> integer[store(context.pendingState)] >> sp::ch_p(';'))[declare] |
        (integer[store(context.pendingEvent)] >> sp::str_p("->") >> integer[store(context.pendingTarget)] >>
         sp::ch_p(';'))[add];
    const rules::Scanner scan(first, last, rules::Policies(rules::SkipIteration()));
    return bool((*statement).parse(scan));
}

} // namespace

SMachDefinition ReadStateMachineDefinition(const char* text)
{
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first != last && rules::IsSpace(*first))
        ++first;
    DefinitionContext context;
    const bool matched = RunDefinitionGrammar(first, last, context);
    return SMachDefinition{std::move(context.states), matched && first == last};
}

CInstStateMachine::CInstStateMachine(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    m_states.push_back(std::make_unique<CSMachState>(CSMachState{0, {{1, 2}}}));
    m_states.push_back(std::make_unique<CSMachState>(CSMachState{2, {{1, 0}}}));
    m_current = m_states.front().get();
}

void CInstStateMachine::OnAttach()
{
    CInst::OnAttach();
    Define(NextTriggerId());
}

void CInstStateMachine::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 0)
        Event(id);
    else if (input == 1)
        Define(id);
    else if (input == 2)
        Reset(id);
}

int CInstStateMachine::R2L_GetInt(CallId, int16_t)
{
    return m_number.load();
}

bool CInstStateMachine::R2L_GetBoolean(CallId, int16_t)
{
    return m_valid.load();
}

void CInstStateMachine::FireAt(int output, CallId id)
{
    if (CConnectorOut* out = GetOutput(output))
        out->L2R_TriggerId(id);
}

void CInstStateMachine::Define(CallId id)
{
    CConnectorIn* in = GetInput(1);
    const CString text = in ? in->R2L_GetString(id) : CString();
    SMachDefinition definition = ReadStateMachineDefinition(text.GetString());
    CSMachStates previous;
    {
        std::lock_guard lock(m_mutex);
        previous = std::move(m_states);
        m_states = std::move(definition.states);
        m_current = m_states.empty() ? nullptr : m_states.front().get();
        m_valid = definition.valid;
    }
    FireAt(1, NextTriggerId());
}

void CInstStateMachine::Event(CallId id)
{
    CConnectorIn* in = GetInput(0);
    const int32_t event = in ? in->R2L_GetInt(id) : 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_current)
            return;
        const CSMachTransition* taken = nullptr;
        for (const CSMachTransition& transition : m_current->transitions) {
            if (transition.eventValue == event) {
                taken = &transition;
                break;
            }
        }
        if (!taken)
            return;
        const int32_t target = taken->target;
        m_number = target;
        for (auto it = m_states.rbegin(); it != m_states.rend(); ++it) {
            if ((*it)->number == target) {
                m_current = it->get();
                break;
            }
        }
    }
    FireAt(0, id);
}

void CInstStateMachine::Reset(CallId id)
{
    {
        std::lock_guard lock(m_mutex);
        m_current = m_states.empty() ? nullptr : m_states.front().get();
        if (m_current)
            m_number = m_current->number;
    }
    FireAt(0, id);
}
