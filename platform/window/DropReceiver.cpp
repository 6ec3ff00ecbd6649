/*
 * Turns the raw events of a drag from another client into enter, over, leave and drop calls on the
 * registered targets. Handle starts a session at DragEnter, but no target hears of it until the
 * first position over a window that has one, itself or through a parent. Each position and drop is
 * answered to the backend, also when it is refused. Target calls and the list read can lead back
 * into this class, so session state is updated before a target is called and checked again after
 * the read.
 */
#include "platform/window/DropReceiver.h"

#include "platform/window/CWnd.h"
#include "platform/window/UriList.h"
#include "platform/window/WindowBackend.h"

void DropReceiver::Register(CWnd* wnd, COleDropTarget* target) { m_targets[wnd] = target; }

void DropReceiver::Unregister(CWnd* wnd)
{
    const auto it = m_targets.find(wnd);
    if (it == m_targets.end())
        return;
    COleDropTarget* target = it->second;
    m_targets.erase(it);
    // The drag itself goes on without a window: its later positions are still answered, and the
    // next target found gets a fresh OnDragEnter.
    if (m_session && m_session->wnd == wnd) {
        m_session->wnd = nullptr;
        m_session->entered = false;
    }
    if (target->m_wnd == wnd)
        target->m_wnd = nullptr;
}

COleDropTarget* DropReceiver::TargetOf(CWnd* wnd) const
{
    const auto it = m_targets.find(wnd);
    return it == m_targets.end() ? nullptr : it->second;
}

CWnd* DropReceiver::Receiver(CWnd* wnd) const
{
    for (; wnd; wnd = wnd->GetParent())
        if (TargetOf(wnd))
            return wnd;
    return nullptr;
}

void DropReceiver::LeaveTarget()
{
    if (!m_session || !m_session->wnd || !m_session->entered)
        return;
    CWnd* wnd = m_session->wnd;
    // Cleared before the call, so a nested LeaveTarget cannot report the same leave twice.
    m_session->entered = false;
    if (COleDropTarget* target = TargetOf(wnd))
        target->OnDragLeave(wnd);
}

void DropReceiver::Handle(const RawEvent& event, CWnd* wnd, DWORD keys)
{
    switch (event.kind) {
    case RawKind::DragEnter:
        if (event.dragVersion != kVersion)
            return;
        LeaveTarget(); // a source that never dropped is forgotten
        m_session = Session{};
        m_session->source = event.dragSource;
        m_session->offersFiles = event.dragOffersFiles;
        m_session->generation = ++m_generation;
        return;
    case RawKind::DragPosition:
        Position(event, wnd, keys);
        return;
    case RawKind::DragLeave:
        if (Current(event)) {
            LeaveTarget();
            m_session.reset();
        }
        return;
    case RawKind::DragDrop:
        Drop(event);
        return;
    default:
        return;
    }
}

void DropReceiver::Position(const RawEvent& event, CWnd* under, DWORD keys)
{
    if (!Current(event)) {
        m_backend.AnswerDrag(event, false);
        return;
    }
    CWnd* wnd = Receiver(under);
    // Moving between children that share one receiver keeps wnd the same, so the target sees
    // OnDragOver and no leave.
    if (wnd != m_session->wnd) {
        LeaveTarget();
        m_session->wnd = wnd;
    }
    if (!wnd) {
        m_backend.AnswerDrag(event, false);
        return;
    }
    if (m_session->offersFiles && !m_session->filesRead) {
        const unsigned generation = m_session->generation;
        // The read serves our windows while it waits; the drag may end meanwhile.
        const std::optional<std::string> list = m_backend.ReadDraggedList(event);
        // The source alone cannot tell a new drag from the old one, as the same client may have
        // started again; the generation can. An Unregister during the wait shows up as a null wnd.
        if (!m_session || m_session->generation != generation || m_session->wnd != wnd) {
            m_backend.AnswerDrag(event, false);
            return;
        }
        m_session->filesRead = true;
        m_session->data = COleDataObject(true, list ? DecodeUriList(*list) : std::vector<CString>());
    }
    POINT client = event.root;
    wnd->ScreenToClient(&client);
    m_session->last = client;
    COleDropTarget* target = TargetOf(wnd);
    const bool entered = m_session->entered;
    m_session->entered = true;
    const DROPEFFECT effect = entered ? target->OnDragOver(wnd, &m_session->data, keys, client)
                                      : target->OnDragEnter(wnd, &m_session->data, keys, client);
    m_backend.AnswerDrag(event, effect != DROPEFFECT_NONE);
}

void DropReceiver::Drop(const RawEvent& event)
{
    if (!Current(event)) {
        m_backend.AnswerDrag(event, false);
        return;
    }
    // Taken out before OnDrop, which may run for long or bring in new drag events; those then find
    // no old session. Moving from the optional leaves it engaged, hence the reset.
    Session session = std::move(*m_session);
    m_session.reset();
    COleDropTarget* target = session.wnd && session.entered ? TargetOf(session.wnd) : nullptr;
    const bool done = target && target->OnDrop(session.wnd, &session.data, DROPEFFECT_COPY, session.last);
    m_backend.AnswerDrag(event, done);
}
