// The MIDI input and output selectors through the engine and the fake port library: the
// selection owns entries, blocks them for others, is stored byte for byte and reopened
// when the component joins the engine again.
#include "catalogue/types/ConnectorType.h"
#include "devices/midi/CInstMidiSelectors.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "platform/mfc/CArchive.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedFakeMidiPorts.h"
#include "tests/support/ScopedRunMode.h"

#include "tests/devices/midi/MidiComponentBench.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Toggles options, loads stored bodies and moves selectors out of and back into the engine, then
// compares the selection with what the engine counts as free. Selectors made on one bench share
// its engine and so compete for the same entries, which is how the tests produce blocked ones.
// SelectorBody writes a stored selection and Saved writes out a component's current one, so both
// can be compared as bytes. Input messages wait for RunScheduler, while output messages are
// checked at the fake ports right after the call.
enum : int { kInputSelector = 144, kOutputSelector = 330 };

using Bytes = std::vector<BYTE>;

class SelectorBench : public MidiComponentBench {
public:
    SelectorBench()
    {
        Catalogue().Define(kInputSelector, {}, {ctMidi});
        Catalogue().Define(kOutputSelector, {ctMidi}, {});
    }
};

// A multi-select body: width, height, count, then the indexes.
Bytes SelectorBody(float width, float height, std::vector<int> indexes, int count = -2)
{
    // A count of -2 stands for the real number of indexes. Any other value, -1 included, is
    // written as given, so a body can claim more or fewer indexes than it holds.
    return ArchiveBytes([&](CArchive& ar) {
        ar << width << height << INT(count == -2 ? int(indexes.size()) : count);
        for (const int index : indexes)
            ar << INT(index);
    });
}

Bytes Saved(CInst& component)
{
    return ArchiveBytes([&](CArchive& ar) { component.SaveBin(ar); });
}

class MidiSelectorsTest : public ::testing::Test {
protected:
    ScopedRunMode mode{kRunModeVst3};
    // Inputs are entries 0 to 2 and outputs 0 and 1, in this order. It is declared before ports,
    // which refers into it.
    ScopedFakeMidiPorts fake{{"Keys In", "Pads In", "Knobs In"}, {"Synth Out", "Lights Out"}};
    FakeMidiBackend::Control& ports = fake.Control();
};

TEST_F(MidiSelectorsTest, TheOptionsAreTheEngineEntriesAndAnOwnedEntryIsBlockedForOthers)
{
    SelectorBench bench;
    auto* first = bench.Make<CInstMidiInputSelector>(kInputSelector);
    auto* second = bench.Make<CInstMidiInputSelector>(kInputSelector);
    EXPECT_EQ(first->GetOptions().size(), size_t(bench.Synth().GetMidiInDeviceCount()));
    EXPECT_EQ(std::string(first->GetEmptyText()), "<no devices>");

    first->ToggleOption(1);
    ASSERT_TRUE(first->IsOptionSelected(1));
    EXPECT_TRUE(second->IsOptionBlocked(1));
    // Toggling a blocked option must change nothing; the same call succeeds further down, once the
    // first selector has let go of entry 1.
    second->ToggleOption(1);
    EXPECT_FALSE(second->IsOptionSelected(1));

    first->ToggleOption(1);
    EXPECT_FALSE(first->IsOptionSelected(1));
    EXPECT_FALSE(second->IsOptionBlocked(1));
    second->ToggleOption(1);
    EXPECT_TRUE(second->IsOptionSelected(1));
}

TEST_F(MidiSelectorsTest, AStoredMultiSelectionSavesAsItWasLoaded)
{
    SelectorBench bench;
    auto* selector = bench.Make<CInstMidiInputSelector>(kInputSelector);
    // Entry 1 is left out on purpose: it has to stay free, which shows that loading opens just the
    // listed entries.
    const Bytes body = SelectorBody(12.0f, 8.0f, {0, 2});
    ReadArchive(body, [&](CArchive& ar) { selector->LoadBin(ar, 200); });
    EXPECT_EQ(Saved(*selector), body);
    EXPECT_FALSE(bench.Synth().IsMidiInDeviceFree(0));
    EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(1));
    EXPECT_FALSE(bench.Synth().IsMidiInDeviceFree(2));
}

TEST_F(MidiSelectorsTest, LoadingKeepsTheDefaultsOfOldFilesAndDropsWhatCannotBeOpened)
{
    struct Case {
        const char* what;
        int16_t version;
        Bytes body;
        float width;
        std::vector<int> selected;
    };
    // The width column shows what is kept: version 12 ignores the stored 20 and stays at the
    // default 12, while a stored 4 is raised to 6. Indexes that cannot be opened are dropped one
    // by one, so {1, 7} leaves {1}.
    const Case cases[] = {
        {"version 12 reads nothing", 12, SelectorBody(20.0f, 8.0f, {1}), 12.0f, {}},
        {"an index beyond the entries", 13, SelectorBody(14.0f, 8.0f, {1, 7}), 14.0f, {1}},
        {"a negative index", 13, SelectorBody(14.0f, 8.0f, {-1, 2}), 14.0f, {2}},
        {"the blocked entry 0", 13, SelectorBody(14.0f, 8.0f, {0, 1}), 14.0f, {1}},
        {"a width below the minimum", 13, SelectorBody(4.0f, 8.0f, {}), 6.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectorBench bench;
        auto* owner = bench.Make<CInstMidiInputSelector>(kInputSelector);
        // Taking entry 0 first is what makes it blocked for the selector under test.
        owner->ToggleOption(0);
        auto* selector = bench.Make<CInstMidiInputSelector>(kInputSelector);
        size_t left = 0;
        ReadArchive(c.body, [&](CArchive& ar) {
            selector->LoadBin(ar, c.version);
            left = size_t(ar.GetBytesLeft());
        });
        // From version 13 the whole body is consumed even when some of its indexes are dropped, so
        // whatever follows in an archive is still read from the right place.
        EXPECT_EQ(left, c.version < 13 ? c.body.size() : 0u);
        EXPECT_EQ(selector->GetWidth(), c.width);
        std::vector<int> selected;
        // The scan starts at -1 and runs past the three entries, so a bad index such as -1 or 7
        // would be noticed if it had been recorded.
        for (int i = -1; i < 10; ++i)
            if (selector->IsOptionSelected(i))
                selected.push_back(i);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(MidiSelectorsTest, ACountTheBodyCannotHoldFailsBeforeAnythingIsSelected)
{
    // The body holds two indexes, 8 bytes. A count of 3 needs 12 and is short by just one index,
    // -1 is negative, and 0x7FFFFFFF would overflow 32 bits when multiplied by the index size.
    for (const int count : {-1, 0x7FFFFFFF, 3}) {
        SCOPED_TRACE(count);
        SelectorBench bench;
        auto* selector = bench.Make<CInstMidiInputSelector>(kInputSelector);
        const Bytes body = SelectorBody(20.0f, 8.0f, {0, 1}, count);
        EXPECT_ANY_THROW(ReadArchive(body, [&](CArchive& ar) { selector->LoadBin(ar, 13); }));
        EXPECT_EQ(selector->CountSelected(), 0);
        // The stored width 20 must not be applied either: a failed load leaves the default 12 in
        // place.
        EXPECT_EQ(selector->GetWidth(), 12.0f);
        EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(0));
    }
}

TEST_F(MidiSelectorsTest, WithoutAnEngineTheStoredSelectionIsKeptForTheNextSave)
{
    // Built directly instead of through a bench, so there is no engine to open or check entries
    // with.
    CInstMidiOutputSelector selector(kOutputSelector, nullptr, nullptr, 0, 0);
    // Index 2 is beyond the two fake outputs, yet it survives, because without an engine nothing
    // can rule it out.
    const Bytes body = SelectorBody(12.0f, 8.0f, {0, 2});
    ReadArchive(body, [&](CArchive& ar) { selector.LoadBin(ar, 13); });
    EXPECT_EQ(Saved(selector), body);
    EXPECT_TRUE(selector.IsOptionBlocked(0));
}

TEST_F(MidiSelectorsTest, LeavingTheEngineGivesTheEntriesBackAndJoiningReopensThem)
{
    SelectorBench bench;
    auto* selector = bench.Make<CInstMidiInputSelector>(kInputSelector);
    selector->ToggleOption(0);
    selector->ToggleOption(2);
    selector->Unregister();
    EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(0));
    EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(2));
    // Entry 2 is taken by another while the selector is out.
    auto* other = bench.Make<CInstMidiInputSelector>(kInputSelector);
    other->ToggleOption(2);
    // Joining tries both remembered entries again: 0 is free and comes back, 2 now belongs to the
    // other selector and is dropped from the selection.
    selector->Register();
    EXPECT_TRUE(selector->IsOptionSelected(0));
    EXPECT_FALSE(selector->IsOptionSelected(2));
    EXPECT_FALSE(bench.Synth().IsMidiInDeviceFree(0));
}

TEST_F(MidiSelectorsTest, AnEntryTheEngineClosesIsDeselectedAndOpeningSelectsOnlyAFreeOne)
{
    SelectorBench bench;
    auto* selector = bench.Make<CInstMidiInputSelector>(kInputSelector);
    auto* other = bench.Make<CInstMidiInputSelector>(kInputSelector);
    other->ToggleOption(1);
    // Opening an entry that another selector owns is refused quietly, leaving the option
    // unselected.
    selector->OpenMidiInDevice(1);
    EXPECT_FALSE(selector->IsOptionSelected(1));
    selector->OpenMidiInDevice(0);
    ASSERT_TRUE(selector->IsOptionSelected(0));
    // Called by hand in place of the engine. The selector must drop the option and the engine must
    // end up with entry 0 free.
    selector->OnMidiInDeviceClosed(0);
    EXPECT_FALSE(selector->IsOptionSelected(0));
    EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(0));
}

TEST_F(MidiSelectorsTest, AReopenAfterLoadWhosePortHasGoneDeselectsThatOptionOnly)
{
    SelectorBench bench;
    auto* selector = bench.Make<CInstMidiInputSelector>(kInputSelector);
    ReadArchive(SelectorBody(12.0f, 8.0f, {0, 2}), [&](CArchive& ar) { selector->LoadBin(ar, 13); });
    // This is entry 2, so the reopen succeeds for entry 0 and fails for entry 2.
    ports.RemoveInput("Knobs In");
    bench.Synth().ReopenMidiDevices();
    EXPECT_TRUE(selector->IsOptionSelected(0));
    EXPECT_FALSE(selector->IsOptionSelected(2));
    EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(2));
    // The lost entry also disappears from what is saved, unlike a selection loaded without an
    // engine.
    EXPECT_EQ(Saved(*selector), SelectorBody(12.0f, 8.0f, {0}));
}

TEST_F(MidiSelectorsTest, TheInputSelectorPassesItsPortsMessagesOnFromTheScheduler)
{
    SelectorBench bench;
    auto* selector = bench.Make<CInstMidiInputSelector>(kInputSelector);
    CMidiKeeper* keeper = bench.Keeper(selector);
    selector->ToggleOption(1);
    CMidiMessage note;
    note.InitShort(0x91, 64, 90);
    // The message is handed over on the test's own thread, so no waiting loop is needed, but it is
    // still held until the scheduler runs.
    selector->OnMidiIn(&note);
    EXPECT_TRUE(keeper->messages.empty());
    bench.RunScheduler();
    ASSERT_EQ(keeper->messages.size(), 1u);
    // The packed form has the status in the lowest byte: 0x91, then note 64 as 0x40, then velocity
    // 90 as 0x5A.
    EXPECT_EQ(keeper->messages[0].GetPacked(), 0x5A4091u);
}

TEST_F(MidiSelectorsTest, TheOutputSelectorSendsToEverySelectedEntry)
{
    SelectorBench bench;
    auto* selector = bench.Make<CInstMidiOutputSelector>(kOutputSelector);
    EXPECT_FALSE(selector->RowsOnLeft());
    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    // Must reach no port: each port is expected to hold exactly one message at the end.
    bench.Feed(selector, note); // nothing selected yet
    selector->ToggleOption(1);
    selector->ToggleOption(0);
    bench.Feed(selector, note);
    const std::vector<std::vector<uint8_t>> once{{0x90, 60, 100}};
    EXPECT_EQ(ports.Sent("Synth Out"), once);
    EXPECT_EQ(ports.Sent("Lights Out"), once);
}

} // namespace
