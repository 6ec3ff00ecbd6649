#pragma once
// A dialog that a component opens on our UI thread through the dialog service. The dialog
// is modal: while it is open the UI thread goes on with other work, which may remove or
// destroy the component; its answer then reaches no one. One dialog per session at a time.
#include "platform/window/DialogService.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class DialogSession {
public:
    DialogSession() = default;
    ~DialogSession() { Detach(); }
    DialogSession(const DialogSession&) = delete;
    DialogSession& operator=(const DialogSession&) = delete;

    // Whether a dialog is open now.
    bool IsOpen() const;
    // UI side: ask runs the dialog at the UI thread's next turn (so the caller returns
    // first), then answer gets its choice (nothing: cancelled) unless the session was
    // detached meanwhile; false, and nothing happens, while one is open.
    template <class Choice>
    bool Open(std::function<std::optional<Choice>(DialogHandler&)> ask,
              std::function<void(std::optional<Choice>)> answer)
    {
        return Post([ask = std::move(ask), answer = std::move(answer)]() -> std::function<void()> {
            std::optional<Choice> chosen = ask(GetDialogHandler());
            return [answer, chosen = std::move(chosen)] { answer(chosen); };
        });
    }
    // Any thread (removal, destruction): an open dialog's answer goes to no one.
    void Detach();

private:
    // show runs the dialog and gives back the step that hands its answer on.
    bool Post(std::function<std::function<void()>()> show);

    // What the open dialog and its owner share; attached is changed under the mutex,
    // which the UI side holds while the answer runs.
    struct Shared {
        std::recursive_mutex mutex; // the answer may remove the owner
        bool attached = true;
    };
    // Detach may run on another thread than the UI side: m_open is only touched under
    // m_guard, which is never held while anything else is called.
    mutable std::mutex m_guard;
    std::shared_ptr<Shared> m_open;
};
