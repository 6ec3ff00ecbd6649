// Eight threads probing one missing family at once: one message, shown on the drain.
#include "components/hardware/DriverProbes.h"
#include "components/hardware/VendorLibrary.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(DriverProbeConcurrency, EightThreadsProbingAMissingFamilyShowOneMessage)
{
    ASSERT_FALSE(UiThread::IsRunning());
    std::atomic<int> shown{0};
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest&) {
        ++shown;
        return IDOK;
    });
    for (int round = 0; round < 20; ++round) {
        ResetDriverProbeWarnings();
        SetVendorLibraryFiles(VendorFamily::phidgets, {"/nonexistent/corvane/libphidget21.so.0"});
        std::atomic<bool> go{false};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&] {
                while (!go)
                    std::this_thread::yield();
                if (!CheckPhidgetsDll(true, true))
                    ++failures;
            });
        }
        go = true;
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(failures, 8);
        UiThread::RunOneDrain();
        EXPECT_EQ(shown.exchange(0), 1);
    }
    // The same family loading on eight threads: each sees it loaded.
    SetVendorLibraryFiles(VendorFamily::phidgets, {CORVANE_FAKE_VENDOR_FULL}, {"FakeVendorOpen"});
    std::vector<std::thread> threads;
    std::atomic<int> loaded{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { loaded += CheckPhidgetsDll(true, true) ? 1 : 0; });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(loaded, 8);
    ResetVendorLibraryFiles(VendorFamily::phidgets);
    ResetDriverProbeWarnings();
    SetMessageBoxHandler(previous);
}
