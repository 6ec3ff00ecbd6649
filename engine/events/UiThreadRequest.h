#pragma once
// A component's request for work on our UI thread, asked from any thread (a trigger from
// the audio or scheduler thread). Posting allocates nothing and takes no lock; requests
// posted before the UI thread runs the first are one request. The owner keeps whatever
// the work needs (in atomics when another thread writes it). A request still posted when
// its owner is removed or destroyed never reaches it.
#include "platform/win/UiThread.h"

#include <atomic>
#include <memory>
#include <mutex>

class IUiThreadRequestOwner {
public:
    // On the UI thread under the UI lock, once per run of posted requests.
    virtual void RunUiRequest() = 0;

protected:
    ~IUiThreadRequestOwner() = default;
};

class UiThreadRequest {
public:
    // How a run is kept apart from the owner's removal. OwnMutex: the run holds a mutex
    // of its own that removal waits on. UiLock: for owners that are only ever removed and
    // destroyed on the UI side (the UI thread, or a host entry holding the UI lock), under
    // which every run happens anyway; the run then holds no lock of its own, so its work
    // may take locks (the engine lock) that a removal on the UI side already holds.
    enum class Guard { OwnMutex, UiLock };

    explicit UiThreadRequest(IUiThreadRequestOwner* owner, Guard guard = Guard::OwnMutex);
    // Drops what is posted; waits for a run in progress on the UI thread.
    ~UiThreadRequest();
    UiThreadRequest(const UiThreadRequest&) = delete;
    UiThreadRequest& operator=(const UiThreadRequest&) = delete;

    // Any thread: the owner's work runs on the UI thread (now when called there).
    void Ask();
    // Removal: what is posted no longer reaches the owner. Reinsertion: it does again.
    void SetActive(bool active);

private:
    // alive is set under the mutex, which the UI side holds while the owner works (with
    // the UI lock as the guard, the UI lock does both).
    // While signalled the UI thread holds the item: self keeps it alive until it has run.
    struct Shared final : UiThreadSignal {
        Shared(IUiThreadRequestOwner* owner, Guard guard) : owner(owner), guard(guard) {}
        void OnUiThreadSignal() override;
        void Run();

        IUiThreadRequestOwner* const owner;
        const Guard guard;
        std::recursive_mutex mutex; // the owner's work may remove the owner
        std::atomic<bool> alive{true};
        std::atomic<bool> signalled{false};
        std::shared_ptr<Shared> self;
    };

    std::shared_ptr<Shared> m_shared;
};
