#pragma once
// A colour dialog that a component opens on our UI thread through the dialog service. The
// dialog is modal: while it is open the UI thread goes on with other work, which may
// remove or destroy the component; its answer then reaches no one. One dialog per
// component at a time.
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ColourDialogSession {
public:
    // On the UI side, when the dialog has closed: the colour, or nothing when cancelled.
    using Answer = std::function<void(std::optional<COLORREF>)>;

    ColourDialogSession() = default;
    ~ColourDialogSession() { Detach(); }
    ColourDialogSession(const ColourDialogSession&) = delete;
    ColourDialogSession& operator=(const ColourDialogSession&) = delete;

    // Whether a dialog is open now.
    bool IsOpen() const;
    // UI side: the dialog opens at the UI thread's next turn (so the caller returns first);
    // false, and nothing happens, while one is open.
    bool Open(COLORREF initial, Answer answer);
    // Any thread (removal, destruction): an open dialog's answer goes to no one.
    void Detach();

private:
    // What the open dialog and its owner share; attached is changed under the mutex,
    // which the UI side holds while the answer runs.
    struct Open_ {
        std::recursive_mutex mutex; // the answer may remove the owner
        bool attached = true;
    };
    // Detach may run on another thread than the UI side: m_open is only touched under
    // m_guard, which is never held while anything else is called.
    mutable std::mutex m_guard;
    std::shared_ptr<Open_> m_open;
};
