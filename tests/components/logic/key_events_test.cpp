// The key components through the engine's key handlers: they listen only while their
// listen input is true, and each key message fires their three outputs with one call id.
#include "components/logic/CInstKeyEvents.h"
#include "engine/synth/CSynth.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : int {
    kKeyDown = 210,
    kKeyUp = 211,
    kBoolSource = 9002,
    kProbe = 9003,
};

class KeyBench : public EngineBench {
public:
    KeyBench()
    {
        for (int type : {kKeyDown, kKeyUp})
            Catalogue().Define(type, {ctBoolean}, {ctInt, ctInt, ctInt});
        Catalogue().Define(kBoolSource, {}, {ctBoolean});
        Catalogue().Define(kProbe, {ctTrigger}, {});
    }
    // One probe on each of the three outputs.
    std::vector<CProbeInst*> Probes(CInst* key)
    {
        std::vector<CProbeInst*> probes;
        for (int k = 0; k < 3; ++k) {
            probes.push_back(Make<CProbeInst>(kProbe));
            Link(key, k, probes.back(), 0);
        }
        return probes;
    }
    CValueInst* Listen(CInst* key, bool on)
    {
        auto* source = Make<CValueInst>(kBoolSource);
        source->boolValue = on;
        Link(source, 0, key, 0);
        key->L2R_TriggerId(key->NextTriggerId(), 0); // what the link's value tells it
        return source;
    }
};

size_t Fired(const std::vector<CProbeInst*>& probes)
{
    size_t n = 0;
    for (CProbeInst* probe : probes)
        n += probe->triggers.size();
    return n;
}

TEST(KeyComponents, UnlinkedTheyNeverFire)
{
    KeyBench bench;
    auto* down = bench.Make<CInstKeyDown>(kKeyDown);
    std::vector<CProbeInst*> probes = bench.Probes(down);
    down->OnAttach();
    bench.Synth().OnKeyDown(65, 1, 30);
    EXPECT_EQ(Fired(probes), 0u);
}

TEST(KeyComponents, ListeningEachHearsItsOwnKindOfMessageOnce)
{
    const struct {
        int type;
        bool down; // the message sent
        size_t fired;
    } cases[] = {
        {kKeyDown, true, 3},
        {kKeyDown, false, 0},
        {kKeyUp, false, 3},
        {kKeyUp, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.down);
        KeyBench bench;
        CInstKeyListenerBase* key = c.type == kKeyDown
                                        ? static_cast<CInstKeyListenerBase*>(bench.Make<CInstKeyDown>(kKeyDown))
                                        : bench.Make<CInstKeyUp>(kKeyUp);
        bench.Listen(key, true);
        key->L2R_TriggerId(key->NextTriggerId(), 0); // a second true joins nothing more
        std::vector<CProbeInst*> probes = bench.Probes(key);
        if (c.down)
            bench.Synth().OnKeyDown(65, 2, 30);
        else
            bench.Synth().OnKeyUp(65, 2, 30);
        ASSERT_EQ(Fired(probes), c.fired);
        if (c.fired == 0)
            continue;
        for (CProbeInst* probe : probes)
            EXPECT_EQ(probe->triggers[0].id, probes[0]->triggers[0].id);
        const int expected[] = {65, 2, 30, 0};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(key->R2L_GetInt(key->NextTriggerId(), int16_t(k)), expected[k]) << k;
    }
}

TEST(KeyComponents, TheListenInputTurningFalseStopsThem)
{
    KeyBench bench;
    auto* down = bench.Make<CInstKeyDown>(kKeyDown);
    CValueInst* listen = bench.Listen(down, true);
    std::vector<CProbeInst*> probes = bench.Probes(down);
    bench.Synth().OnKeyDown(65, 1, 30);
    EXPECT_EQ(Fired(probes), 3u);
    listen->boolValue = false;
    down->L2R_TriggerId(down->NextTriggerId(), 0);
    bench.Synth().OnKeyDown(66, 1, 30);
    EXPECT_EQ(Fired(probes), 3u);
}

// A key component whose own output turns its listen input false leaves the list while
// the engine hands the message round; the next listed one is still told.
class CSelfMutingKey final : public CInstKeyListenerBase {
public:
    CSelfMutingKey(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstKeyListenerBase(typeId, synth, parent, x, y, KeyList::down)
    {
    }
    void OnKeyEvent(unsigned key, unsigned repeat, unsigned flags) override
    {
        CInstKeyListenerBase::OnKeyEvent(key, repeat, flags);
        if (mute && Engine())
            Leave(*Engine());
    }
    bool mute = true;
};

TEST(KeyComponents, OneLeavingWhileToldLeavesTheOthersTold)
{
    KeyBench bench;
    auto* first = bench.Make<CSelfMutingKey>(kKeyDown);
    auto* second = bench.Make<CInstKeyDown>(kKeyDown);
    bench.Listen(first, true);
    bench.Listen(second, true);
    std::vector<CProbeInst*> firstProbes = bench.Probes(first);
    std::vector<CProbeInst*> secondProbes = bench.Probes(second);
    bench.Synth().OnKeyDown(65, 1, 30);
    EXPECT_EQ(Fired(firstProbes), 3u);
    EXPECT_EQ(Fired(secondProbes), 3u);
    bench.Synth().OnKeyDown(65, 1, 30);
    EXPECT_EQ(Fired(firstProbes), 3u);
    EXPECT_EQ(Fired(secondProbes), 6u);
}

} // namespace
