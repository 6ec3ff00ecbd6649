#include "engine/synth/NavigatorUpdates.h"

#include "base/COptions.h"

#include <algorithm>

namespace {

thread_local bool t_raised = false;

} // namespace

RaisedNavigatorUpdatesScope::RaisedNavigatorUpdatesScope() : m_previous(t_raised)
{
    t_raised = true;
}

RaisedNavigatorUpdatesScope::~RaisedNavigatorUpdatesScope()
{
    t_raised = m_previous;
}

int EffectiveNavigatorUpdates()
{
    const int option = GetOptions().navigatorUpdates;
    return t_raised ? std::max(option, 2) : option;
}
