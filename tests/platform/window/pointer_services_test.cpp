/*
 * Checks the pointer's hide count, its warp and the work area against what the headless backend
 * records. The steps of the first test build on one another from a count of 0, so their order
 * matters.
 */
#include "platform/window/HeadlessBackend.h"
#include "platform/window/PointerServices.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using PointerServices = HeadlessWindowTest;

TEST_F(PointerServices, HidingIsACountThatBalances)
{
    struct Step {
        bool show;
        int count;
        bool hidden;
    };
    // The pointer is hidden while the count is below 0: after two hides one show gives -1, still
    // hidden, and the second gives 0.
    const Step steps[] = {{false, -1, true}, {false, -2, true}, {true, -1, true},
                          {true, 0, false},  {true, 1, false},  {false, 0, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(ShowPointer(s.show), s.count);
        EXPECT_EQ(backend->PointerHidden(), s.hidden) << "at count " << s.count;
    }
}

TEST_F(PointerServices, AWarpMovesThePointerAndTheWorkAreaIsTheBackendsOne)
{
    SetPointerPos(POINT{140, 90});
    EXPECT_EQ(GetPointerPos().x, 140);
    EXPECT_EQ(GetPointerPos().y, 90);
    ASSERT_EQ(backend->Warps().size(), 1u);
    backend->SetWorkArea({0, 24, 1280, 800});
    const RECT work = GetMonitorWorkArea();
    EXPECT_EQ(work.top, 24);
    EXPECT_EQ(work.bottom, 800);
}

} // namespace
