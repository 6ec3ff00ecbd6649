#pragma once
// A colour dialog that a component opens on our UI thread through the dialog service
// (see DialogSession: an answer after removal reaches no one).
#include "platform/win/WinTypes.h"
#include "platform/window/DialogSession.h"

#include <functional>
#include <optional>

class ColourDialogSession {
public:
    // On the UI side, when the dialog has closed: the colour, or nothing when cancelled.
    using Answer = std::function<void(std::optional<COLORREF>)>;

    // Whether a dialog is open now.
    bool IsOpen() const { return m_session.IsOpen(); }
    // UI side: the dialog opens at the UI thread's next turn (so the caller returns first);
    // false, and nothing happens, while one is open.
    bool Open(COLORREF initial, Answer answer);
    // Any thread (removal, destruction): an open dialog's answer goes to no one.
    void Detach() { m_session.Detach(); }

private:
    DialogSession m_session;
};
