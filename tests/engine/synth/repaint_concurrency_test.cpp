// Repaint requests from several threads while the UI thread flushes: each request is
// either taken by a flush or still pending for the next one, never lost or half-merged.
#include "engine/protocol/services/RepaintRequests.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

// Collects the components whose repaints reach the window, in one set for whole repaints and in
// another for areas. Because these are sets, the test learns that a component arrived, not how
// often. They carry no lock, so the flushes that fill them have to run on one thread, here the
// test's own.
class SeenView : public SchematicViewServices {
public:
    bool IsVisible(CSchematicWnd*) override { return true; }
    void RedrawInstance(CSchematicWnd*, CInst* c) override { whole.insert(c); }
    void RedrawInstanceArea(CSchematicWnd*, CInst* c, const Gdiplus::Rect& r) override
    {
        areas.insert(c);
        if (r.Width <= 0 || r.Height <= 0)
            malformed = true;
    }
    std::set<CInst*> whole, areas;
    bool malformed = false;
};

TEST(RepaintConcurrency, RequestsFromManyThreadsAllReachTheWindow)
{
    constexpr int kPart = 930;
    ScopedEngineSettings settings;
    ModuleBench bench;
    bench.Catalogue().Define(kPart, {}, {});
    SeenView view;
    SchematicViewServices* previous = SetSchematicViewServices(&view);
    // Requests need a non-null window pointer to go anywhere; SeenView's overrides take it without
    // reading through it.
    int standIn = 0;
    bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&standIn));
    std::vector<CInst*> parts;
    for (int i = 0; i < 8; ++i)
        parts.push_back(bench.Make<CProbeInst>(kPart));

    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Thread t starts at component t and steps through all 8. As 3 and 8 share no
                // factor, 24 steps give each component both kinds of request: with t = 0,
                // component 0 gets a whole one at i = 0 and an area at i = 8.
                CInst* part = parts[size_t((i + t) % 8)];
                if (i % 3 == 0)
                    bench.Synth().InvalidateComponent(part);
                else
                    bench.Synth().InvalidateComponent(part, Gdiplus::RectF(float(i % 5), 0, 1.5f, 1), true);
            }
            --running;
        });
    }
    while (running > 0)
        bench.Synth().FlushPendingRepaints();
    for (std::thread& thread : threads)
        thread.join();
    // Requests made after the loop's last flush are still pending, so one more flush has to follow
    // the joins.
    bench.Synth().FlushPendingRepaints();

    EXPECT_EQ(view.whole, std::set<CInst*>(parts.begin(), parts.end()));
    EXPECT_EQ(view.areas, std::set<CInst*>(parts.begin(), parts.end()));
    EXPECT_FALSE(view.malformed);
    bench.Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
}

} // namespace
