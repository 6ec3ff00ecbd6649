#include "platform/win/DeferredMessageBoxes.h"

#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// A box held by a scope, then queued for the UI thread until it is shown.
struct HeldMessageBox final : UiThreadSignal {
    void OnUiThreadSignal() override
    {
        MessageBoxA(nullptr, text, caption, type);
        busy.store(false, std::memory_order_release);
    }

    template <size_t N> static void Copy(char (&into)[N], const char* from)
    {
        const size_t length = from ? std::min(std::strlen(from), N - 1) : 0;
        if (length)
            std::memcpy(into, from, length);
        into[length] = '\0';
    }

    std::atomic<bool> busy{false};
    char text[512] = {};
    char caption[64] = {};
    UINT type = MB_OK;
};

namespace {

thread_local DeferredMessageBoxes* t_scope = nullptr;

// The boxes of every scope of the process. Made during static initialisation and never
// destroyed: neither holding a box on the audio thread nor a drain at exit meets a
// missing pool.
std::array<HeldMessageBox, 16>& Pool()
{
    static auto* pool = new std::array<HeldMessageBox, 16>;
    return *pool;
}

[[maybe_unused]] std::array<HeldMessageBox, 16>& g_poolAtStartUp = Pool();

// A box no scope holds and the UI thread is not about to show; null when there is none.
HeldMessageBox* TakeFreeBox()
{
    for (HeldMessageBox& box : Pool())
        if (!box.busy.exchange(true, std::memory_order_acquire))
            return &box;
    return nullptr;
}

} // namespace

DeferredMessageBoxes::DeferredMessageBoxes() : m_outermost(t_scope == nullptr)
{
    if (m_outermost)
        t_scope = this;
}

DeferredMessageBoxes::~DeferredMessageBoxes()
{
    if (!m_outermost)
        return;
    t_scope = nullptr;
    for (int i = 0; i < m_count; ++i)
        PostToUiThread(*m_held[size_t(i)]);
}

bool DeferredMessageBoxes::HoldOnThisThread(const char* text, const char* caption, UINT type)
{
    DeferredMessageBoxes* scope = t_scope;
    if (!scope)
        return false;
    HeldMessageBox* box = scope->m_count < kHeldPerScope ? TakeFreeBox() : nullptr;
    if (!box)
        return true; // dropped: a burst of the same failure
    HeldMessageBox::Copy(box->text, text);
    HeldMessageBox::Copy(box->caption, caption);
    box->type = type;
    scope->m_held[size_t(scope->m_count++)] = box;
    return true;
}
