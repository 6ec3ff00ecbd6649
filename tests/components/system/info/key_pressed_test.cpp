/*
 * Checks which held keys a text input matches and that triggers on both inputs pass through with
 * their call ids. The table test walks its rows through one rig: each row installs a fake key
 * state, writes the text and reads the Boolean output. The fake replaces a provider that outlives
 * the rig, so its holder puts the previous one back when the row ends.
 */
#include "components/system/info/CInstIsKeyPressed.h"
#include "platform/win/KeyState.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kKeyId = 253;

// Holds the given keys for as long as it lives.
class HeldKeys {
public:
    explicit HeldKeys(std::set<int> keys)
        : m_previous(SetKeyStateProvider([keys](int vk, KeyStateQuery query) -> SHORT {
              // The lambda keeps its own copy of the set. Only an AtMessage query sees a key down,
              // with the high bit 0x8000 set; another kind of query gets 0 even for a held key.
              return query == KeyStateQuery::AtMessage && keys.count(vk) ? SHORT(0x8000) : SHORT(0);
          }))
    {
    }
    ~HeldKeys() { SetKeyStateProvider(m_previous); }

private:
    KeyStateProvider m_previous;
};

struct KeyRow {
    explicit KeyRow(WaveBench& bench) { bench.Bench().Catalogue().Define(kKeyId, {ctString, ctTrigger}, {ctBoolean}); }
};

struct KeyRig {
    WaveBench bench;
    // Members are built in order of declaration, so the catalogue row exists before Make uses its
    // id.
    KeyRow row{bench};
    CInstIsKeyPressed* key = bench.Make<CInstIsKeyPressed>(kKeyId);
    CValueInst* text = bench.Feed(key, 0, ctString);

    bool Held(const char* name)
    {
        text->stringValue = name;
        return key->R2L_GetBoolean(0, 0);
    }
};

} // namespace

TEST(IsKeyPressed, NamesKeysByCodeModifierOrCharacter)
{
    struct Case {
        const char* text;
        std::set<int> held;
        bool down;
    } cases[] = {
        {"ctrl", {VK_CONTROL}, true},
        {"Ctrl+A", {VK_CONTROL}, true},
        {"Ctrl+A", {'A'}, false}, // the text names the control key
        {"my control", {VK_CONTROL}, true},
        {"Shift", {VK_SHIFT}, true},
        {"alt", {VK_MENU}, true},
        {"65", {65}, true},
        {"  65xyz", {65}, true},
        {"65", {}, false},
        {"a", {'A'}, true},
        {"A", {'A'}, true},
        {"a", {}, false},
        {",", {0xBC, VK_SHIFT}, false}, // typed without Shift: not found
        {"-5", {-5, 5, '-'}, false},
        {"", {0}, false},
        {"1", {'1'}, false},
    };
    KeyRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        HeldKeys held(c.held);
        EXPECT_EQ(rig.Held(c.text), c.down);
    }
}

TEST(IsKeyPressed, PassesTriggersOnWithTheirCallIds)
{
    KeyRig rig;
    CProbeInst* probe = rig.bench.Probe(rig.key, 0);
    probe->triggers.clear();
    for (int16_t input : {0, 1}) {
        const CallId id = rig.bench.NewId();
        rig.key->L2R_TriggerId(id, input);
        ASSERT_FALSE(probe->triggers.empty());
        EXPECT_EQ(probe->triggers.back().id, id);
    }
    // One event for each of the two inputs, so none was doubled.
    EXPECT_EQ(probe->triggers.size(), 2u);
}
