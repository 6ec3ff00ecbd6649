// A window let go while one of its handlers still runs (a host closing an editor while a
// menu opened by a click is up) is destroyed at once and deleted only once that handler
// has returned; one let go at rest is deleted at once.
#include "WindowTestSupport.h"

#include <memory>

namespace {

constexpr UINT kRunsTheClose = WM_USER + 1;

class CountedWnd : public RecordingWnd {
public:
    explicit CountedWnd(int& deletions) : m_deletions(deletions) {}
    ~CountedWnd() override { ++m_deletions; }

private:
    int& m_deletions;
};

TEST_F(HeadlessWindowTest, AWindowLetGoInsideItsHandlerIsDeletedWhenTheHandlerReturns)
{
    int deletions = 0;
    auto owned = std::make_unique<CountedWnd>(deletions);
    CountedWnd* wnd = owned.get();
    Open(*wnd, {10, 10, 110, 110});
    bool destroyedInside = false;
    int deletionsInside = -1;
    wnd->handlers[kRunsTheClose] = [&](WPARAM, LPARAM) -> LRESULT {
        // The close arrives from work a nested loop runs, one message deeper.
        wnd->handlers[kRunsTheClose + 1] = [&](WPARAM, LPARAM) -> LRESULT {
            CWnd::Dispose(std::move(owned));
            return 0;
        };
        wnd->SendMessage(kRunsTheClose + 1, 0, 0);
        destroyedInside = !wnd->IsWindow();
        deletionsInside = deletions;
        wnd->log.clear(); // the handler still touches its window
        return 0;
    };
    wnd->SendMessage(kRunsTheClose, 0, 0);
    EXPECT_TRUE(destroyedInside);
    EXPECT_EQ(deletionsInside, 0);
    EXPECT_EQ(deletions, 1);

    auto atRest = std::make_unique<CountedWnd>(deletions);
    Open(*atRest, {10, 10, 110, 110});
    CWnd::Dispose(std::move(atRest));
    EXPECT_EQ(deletions, 2);
}

} // namespace
