/*
 * Lets four threads write fifty values each into one key, then reads all 200 back through a fresh
 * handle. The TempConfigHome is made before the first registry call and outlives the threads, so
 * they all work on the same store. Failures inside the threads are only counted, and are checked
 * after the join.
 */
#include "platform/win/Registry.h"

#include "tests/platform/win/TempConfigHome.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Threads of one process write through handles of their own at once; the store's lock
// serialises them and every value arrives.
TEST(RegistryConcurrency, ThreadsLoseNoValues)
{
    TempConfigHome home;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    // Each thread counts in an element of its own and the vector keeps its size, so the counts
    // need no lock.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &failures] {
            HKEY key = nullptr;
            failures[t] += RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Brackwater\\Corvane",
                                         &key) != ERROR_SUCCESS;
            for (int i = 0; i < kPerThread; ++i) {
                const std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
                // Name and number both encode thread and index: t2-9 holds 2009, so a value stored
                // under another name would be noticed.
                const DWORD value = DWORD(t * 1000 + i);
                failures[t] += RegSetValueExA(key, name.c_str(), 0, REG_DWORD,
                                              reinterpret_cast<const BYTE*>(&value),
                                              4) != ERROR_SUCCESS;
            }
            failures[t] += RegCloseKey(key) != ERROR_SUCCESS;
        });
    // The counts are complete, and may be read here, only once the threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brackwater\\Corvane", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i) {
            const std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
            DWORD value = 0;
            DWORD size = 4;
            ASSERT_EQ(RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&value), &size),
                      ERROR_SUCCESS)
                << name;
            EXPECT_EQ(value, DWORD(t * 1000 + i));
        }
    RegCloseKey(key);
}

} // namespace
