/*
 * Moves a simulated clock forward in slices, running for each slice the UI thread's tick, then the
 * tick callback, then message dispatch. Real sleeping is kept apart and leaves the simulated time
 * alone.
 */
#include "tools/editor/EditorClock.h"

#include "platform/win/UiThread.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <chrono>
#include <thread>

void EditorClock::SleepMilliseconds(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint64_t EditorClock::Advance(uint64_t ms, const std::function<bool()>& stop)
{
    uint64_t moved = 0;
    while (moved < ms) {
        const uint64_t step = std::min<uint64_t>(kTickMs, ms - moved);
        m_now += step * 1000u;
        moved += step;
        UiThread::RunOneTick();
        // Due times lie on a fixed 10 ms grid: Advance(25) from the start calls m_tick at 10 and
        // 20 ms, and a following Advance(5) calls it at 30.
        for (; m_nextTickUs <= m_now; m_nextTickUs += kTickMs * 1000u)
            if (m_tick)
                m_tick();
        SyncAndDispatch();
        if (stop && stop())
            break;
    }
    return moved;
}
