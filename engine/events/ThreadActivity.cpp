/*
 * Stores the activity per thread; each scope keeps the value it replaced, so nested scopes must
 * end in reverse order.
 */
#include "engine/events/ThreadActivity.h"

namespace {

thread_local ThreadActivity t_activity = ThreadActivity::other;

} // namespace

ThreadActivity CurrentThreadActivity()
{
    return t_activity;
}

ThreadActivityScope::ThreadActivityScope(ThreadActivity activity) : m_before(t_activity)
{
    t_activity = activity;
}

ThreadActivityScope::~ThreadActivityScope()
{
    t_activity = m_before;
}
