/*
 * Runs a modal colour dialog on the UI thread: Open stores a shared record and posts the work,
 * Detach marks that record, and the posted step reads the mark before it touches the session.
 */
#include "components/gui/ColourDialogSession.h"

#include "platform/win/UiThread.h"
#include "platform/window/DialogService.h"

bool ColourDialogSession::IsOpen() const
{
    std::lock_guard guard(m_guard);
    return m_open != nullptr;
}

bool ColourDialogSession::Open(COLORREF initial, Answer answer)
{
    auto open = std::make_shared<Open_>();
    {
        std::lock_guard guard(m_guard);
        if (m_open)
            return false;
        m_open = open;
    }
    PostToUiThread([this, open, initial, answer = std::move(answer)] {
        {
            std::lock_guard lock(open->mutex);
            if (!open->attached)
                return;
        }
        // The record's mutex is free while the dialog is up, so Detach can get through; attached
        // is therefore read again afterwards.
        const std::optional<COLORREF> chosen = GetDialogHandler().ChooseColour(ColourRequest{initial & 0xFFFFFFu});
        std::lock_guard lock(open->mutex);
        if (!open->attached)
            return; // removed meanwhile: the answer is no one's
        {
            std::lock_guard guard(m_guard);
            // Cleared before the answer runs, so an answer that calls Open again is not refused.
            m_open.reset();
        }
        answer(chosen ? std::optional<COLORREF>(*chosen & 0xFFFFFFu) : std::nullopt);
    });
    return true;
}

void ColourDialogSession::Detach()
{
    std::shared_ptr<Open_> open;
    {
        std::lock_guard guard(m_guard);
        open = std::move(m_open);
    }
    if (!open)
        return;
    std::lock_guard lock(open->mutex);
    open->attached = false;
}
