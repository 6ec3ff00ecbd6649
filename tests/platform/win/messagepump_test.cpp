/*
 * Checks that PumpWaitingMessages runs the registered hook once per call, and does nothing before
 * one is set or after it is removed.
 */
#include "platform/win/MessagePump.h"

#include <gtest/gtest.h>

namespace {

TEST(MessagePump, RunsOnlyTheRegisteredProgressWindowHook)
{
    PumpWaitingMessages(); // nothing registered: nothing happens

    int pumped = 0;
    EXPECT_FALSE(SetMessagePumpHook([&] { ++pumped; }));
    PumpWaitingMessages();
    PumpWaitingMessages();
    EXPECT_EQ(pumped, 2);

    EXPECT_TRUE(SetMessagePumpHook(nullptr));
    PumpWaitingMessages();
    EXPECT_EQ(pumped, 2);
}

} // namespace
