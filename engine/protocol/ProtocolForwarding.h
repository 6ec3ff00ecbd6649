#pragma once
// The plain forwarders of the protocol, expanded from the rows of ProtocolOperations.h.
// A forwarder class derives from one of the two templates below and says where each
// direction goes (its Pass functions); it overrides by hand what does more than pass the
// call on.
//
// - ComponentForwarding: a component that passes calls on to connectors (module, module
//   input and output components, Wireless In and Out). It takes the component form and
//   hands on the connector form. An operation whose reach ends before the forwarder
//   answers neutral there, as CInst does.
// - ConnectorForwarding: a connector or a link. It takes the connector form and hands on
//   the connector form to links and connectors, the component form (with its index) to
//   its owner.
//
// The members are defined at the end of this file and instantiated once, explicitly, in
// the forwarder's own source file.
#include "engine/protocol/ProtocolOperations.h"
#include "engine/protocol/ProtocolTypes.h"

#include <type_traits>

enum class ProtocolDirection { R2L, L2R };

// The reach of a row, in the order the forwarders are met; a forwarder passes a row whose
// reach is at least its own level. NOWHERE: the forwarder passes nothing that way.
enum class ProtocolReach { LINKS, MODULES, BOUNDARIES, WIRELESS, NOWHERE };

// One target: its answer, or the neutral one without target.
template <class Result, class To, class Ask, class Neutral> Result AskOne(To* to, Ask ask, Neutral neutral)
{
    return to ? ask(to) : neutral();
}

// Several targets: an operation without answer goes to every one (each(ask)), one with an
// answer to the first.
template <class Result, class To, class Each, class Ask, class Neutral>
Result AskFan([[maybe_unused]] To* first, Each each, Ask ask, [[maybe_unused]] Neutral neutral)
{
    if constexpr (std::is_void_v<Result>)
        each(ask);
    else
        return AskOne<Result>(first, ask, neutral);
}

// The parameters of both templates' Forward: how to ask a connector or link (to), how
// to ask a component with an index, and the neutral answer.
#define CORVANE_FORWARD_ASKS(name, args, place, neutral)                                         \
    [&](auto* to) -> auto { return to->name args; },                                            \
        [&](auto* component, [[maybe_unused]] int16_t ownIndex) -> auto {                          \
            return component->name CORVANE_COMPONENT_FORM(args, ownIndex, place);                  \
        },                                                                                      \
        []() { return neutral; }

template <class Self, class Base> class ComponentForwarding : public Base {
public:
    using Base::Base;

#define CORVANE_DECLARE_AS_COMPONENT(direction, reach, result, name, params, args, place, neutral) \
    result name CORVANE_COMPONENT_FORM(params, int16_t index, place) override;
    CORVANE_PROTOCOL_OPERATIONS(CORVANE_DECLARE_AS_COMPONENT)
#undef CORVANE_DECLARE_AS_COMPONENT

private:
    template <ProtocolDirection D, ProtocolReach R, class Result, class Ask, class AskComponent, class Neutral>
    Result Forward(int16_t index, const char* name, Ask ask, AskComponent, Neutral neutral);
};

struct ProtocolNoBase {};

template <class Self, class Base = ProtocolNoBase> class ConnectorForwarding : public Base {
public:
    using Base::Base;

#define CORVANE_DECLARE_AS_CONNECTOR(direction, reach, result, name, params, args, place, neutral) \
    result name params;
    CORVANE_PROTOCOL_OPERATIONS(CORVANE_DECLARE_AS_CONNECTOR)
#undef CORVANE_DECLARE_AS_CONNECTOR
};

// ---- Definitions (instantiated in the forwarder's source file) -------------------------

template <class Self, class Base>
template <ProtocolDirection D, ProtocolReach R, class Result, class Ask, class AskComponent, class Neutral>
Result ComponentForwarding<Self, Base>::Forward(int16_t index, const char* name, Ask ask, AskComponent,
                                                Neutral neutral)
{
    Self& self = static_cast<Self&>(*this);
    if constexpr (D == ProtocolDirection::R2L && R >= Self::kUpstreamLevel)
        return self.template PassUpstream<Result>(index, name, ask, neutral);
    else if constexpr (D == ProtocolDirection::L2R && R >= Self::kDownstreamLevel)
        return self.template PassDownstream<Result>(index, name, ask, neutral);
    else
        return (void)self, (void)index, (void)name, (void)ask, neutral();
}

#define CORVANE_DEFINE_AS_COMPONENT(direction, reach, result, name, params, args, place, neutral)            \
    template <class Self, class Base>                                                                        \
    result ComponentForwarding<Self, Base>::name CORVANE_COMPONENT_FORM(params, int16_t index, place)        \
    {                                                                                                        \
        return Forward<ProtocolDirection::direction, ProtocolReach::reach, result>(                          \
            CORVANE_INDEX_VALUE(index, place), #name, CORVANE_FORWARD_ASKS(name, args, place, neutral));    \
    }
CORVANE_PROTOCOL_OPERATIONS(CORVANE_DEFINE_AS_COMPONENT)
#undef CORVANE_DEFINE_AS_COMPONENT

#define CORVANE_DEFINE_AS_CONNECTOR(direction, reach, result, name, params, args, place, neutral) \
    template <class Self, class Base> result ConnectorForwarding<Self, Base>::name params        \
    {                                                                                            \
        return static_cast<Self&>(*this).template Pass<ProtocolDirection::direction, result>(  \
            CORVANE_FORWARD_ASKS(name, args, place, neutral));                                   \
    }
CORVANE_PROTOCOL_OPERATIONS(CORVANE_DEFINE_AS_CONNECTOR)
#undef CORVANE_DEFINE_AS_CONNECTOR
