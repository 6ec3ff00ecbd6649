// The role interfaces of stream components: each joins its engine's list once, leaves
// it on request, and does nothing without an engine.
#include "engine/protocol/services/IAboutToCloseListener.h"
#include "engine/sound/IBufferedInput.h"
#include "engine/sound/IMainSoundProcessListener.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "engine/sound/IStreamEndPoint.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

namespace {

template <class Role, class List> void ExpectRegistersOnce(CSynth& synth, const List& list)
{
    Role role(&synth);
    role.Register();
    role.Register();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.Contains(&role));
    role.Unregister();
    role.Unregister();
    EXPECT_TRUE(list.IsEmpty());

    Role loose(nullptr);
    loose.Register();
    EXPECT_TRUE(list.IsEmpty());
    loose.Unregister();
}

TEST(StreamRolesTest, EachRoleJoinsItsEnginesListOnce)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    CSynth& synth = bench.Synth();
    ExpectRegistersOnce<IStreamEndPoint>(synth, synth.GetListeners().streamEndPoints);
    ExpectRegistersOnce<IPolyStreamStartPoint>(synth, synth.GetListeners().polyStartPoints);
    ExpectRegistersOnce<IBufferedInput>(synth, synth.GetListeners().bufferedInputs);
    ExpectRegistersOnce<IMainSoundProcessListener>(synth, synth.GetListeners().mainSoundProcessListeners);
    ExpectRegistersOnce<IAboutToCloseListener>(synth, synth.GetListeners().aboutToCloseListeners);
}

TEST(StreamRolesTest, EndPointsAreKeptInRegistrationOrder)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    IStreamEndPoint first(&bench.Synth());
    IStreamEndPoint second(&bench.Synth());
    second.Register();
    first.Register();
    EXPECT_EQ(bench.Synth().GetListeners().streamEndPoints.Entries(),
              (std::vector<IStreamEndPoint*>{&second, &first}));
    second.Unregister();
    first.Unregister();
}

} // namespace
