/*
 * Keeps one flag per thread; a scope restores what it found, so an inner scope's end leaves an
 * outer deferral on.
 */
#include "engine/events/DeferredRedraw.h"

namespace {

thread_local bool t_redrawDeferred = false;

} // namespace

DeferredRedrawScope::DeferredRedrawScope() : m_previous(t_redrawDeferred)
{
    t_redrawDeferred = true;
}

DeferredRedrawScope::~DeferredRedrawScope()
{
    t_redrawDeferred = m_previous;
}

bool IsRedrawDeferred()
{
    return t_redrawDeferred;
}
