#pragma once
// Boxes raised where none may be shown yet: on a thread that holds the engine lock (a box
// waits for its answer, and whatever the user does meanwhile may need that lock). While a
// scope lives, every box raised on its thread is held and answered at once with its
// default button; when the scope ends the held boxes go to the UI thread, which shows them
// at its next drain. Holding and posting allocate nothing and take no lock. A scope inside
// another on the same thread leaves its boxes to the outer one.
#include "platform/win/WinTypes.h"

#include <array>

struct HeldMessageBox;

class DeferredMessageBoxes {
public:
    // Boxes one scope holds; those beyond are dropped (a burst of the same failure).
    static constexpr int kHeldPerScope = 4;

    DeferredMessageBoxes();
    ~DeferredMessageBoxes();
    DeferredMessageBoxes(const DeferredMessageBoxes&) = delete;
    DeferredMessageBoxes& operator=(const DeferredMessageBoxes&) = delete;

    // For the box functions: true when a scope on this thread took the box.
    static bool HoldOnThisThread(const char* text, const char* caption, UINT type);

private:
    bool m_outermost;
    int m_count = 0;
    std::array<HeldMessageBox*, kHeldPerScope> m_held{};
};
