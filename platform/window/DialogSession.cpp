/*
 * Runs one modal dialog at a time on the UI thread and passes its answer on only while the session
 * is attached. Post queues the work; Detach cuts the link through the Shared block, which outlives
 * the session.
 */
#include "platform/window/DialogSession.h"

#include "platform/win/UiThread.h"

bool DialogSession::IsOpen() const
{
    std::lock_guard guard(m_guard);
    return m_open != nullptr;
}

bool DialogSession::Post(std::function<std::function<void()>()> show)
{
    auto open = std::make_shared<Shared>();
    {
        std::lock_guard guard(m_guard);
        if (m_open)
            return false;
        m_open = open;
    }
    PostToUiThread([this, open, show = std::move(show)] {
        {
            std::lock_guard lock(open->mutex);
            if (!open->attached)
                return;
        }
        const std::function<void()> handOn = show();
        // Held while handOn runs, so a Detach from another thread waits for the answer to finish.
        std::lock_guard lock(open->mutex);
        if (!open->attached)
            return; // removed meanwhile: the answer is no one's
        {
            std::lock_guard guard(m_guard);
            // Cleared first, so the answer may open another dialog.
            m_open.reset();
        }
        handOn();
    });
    return true;
}

void DialogSession::Detach()
{
    std::shared_ptr<Shared> open;
    {
        std::lock_guard guard(m_guard);
        open = std::move(m_open);
    }
    if (!open)
        return;
    std::lock_guard lock(open->mutex);
    open->attached = false;
}
