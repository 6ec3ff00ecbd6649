/*
 * Turns each callback into a HandlerCall and appends it, with the calling thread's id, to two
 * lists under one mutex; readers get copies, so a plug-in may keep calling while the host looks at
 * them.
 */
#include "tools/vst3host/ComponentHandler.h"

#include <new>

using namespace vst3;

tresult ComponentHandler::beginEdit(ParamID id)
{
    return Record({HandlerCall::Kind::BeginEdit, id});
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    return Record({HandlerCall::Kind::PerformEdit, id, valueNormalized});
}

tresult ComponentHandler::endEdit(ParamID id)
{
    return Record({HandlerCall::Kind::EndEdit, id});
}

tresult ComponentHandler::restartComponent(int32 flags)
{
    // The zeros fill id and value, which this kind does not use.
    return Record({HandlerCall::Kind::RestartComponent, 0, 0, flags});
}

std::vector<HandlerCall> ComponentHandler::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::thread::id> ComponentHandler::Threads() const
{
    std::lock_guard lock(m_mutex);
    return m_threads;
}

tresult ComponentHandler::Record(const HandlerCall& call)
{
    // The plug-in gets a result code when memory runs out, rather than an exception thrown through
    // its call.
    try {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(call);
        m_threads.push_back(std::this_thread::get_id());
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    return kResultOk;
}
