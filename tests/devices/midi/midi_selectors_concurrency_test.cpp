// The MIDI selection components under threads, over the fake port library (TSan runs
// these): MIDI delivered to an output component on one thread while the selection changes
// on another, and the selected index read while a trigger changes it.
#include "catalogue/types/ConnectorType.h"
#include "devices/midi/CInstMidiSelect.h"
#include "devices/midi/CInstMidiSelectors.h"
#include "tests/support/ScopedFakeMidiPorts.h"
#include "tests/support/ScopedRunMode.h"

#include "tests/devices/midi/MidiComponentBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

enum : int { kOutputSelector = 330, kInSelect = 512, kOutSelect = 513 };

class MidiSelectionConcurrencyTest : public ::testing::Test {
protected:
    MidiSelectionConcurrencyTest()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kOutputSelector, {ctMidi}, {});
        c.Define(kInSelect, {ctInt}, {ctMidi, ctInt, ctTrigger});
        c.Define(kOutSelect, {ctMidi, ctInt}, {ctInt, ctTrigger});
    }
    // Delivers a note to input 0 of the component until stopped, as a MIDI thread does.
    std::thread Deliver(CInst* component)
    {
        return std::thread([this, component] {
            CMidiMessage note;
            note.InitShort(0x90, 60, 100);
            while (!stop.load())
                component->L2R_Midi(component->NextTriggerId(), &note, 0);
        });
    }

    ScopedRunMode mode{kRunModeVst3};
    ScopedFakeMidiPorts fake{{"Keys In", "Pads In"}, {"Synth Out", "Lights Out"}};
    FakeMidiBackend::Control& ports = fake.Control();
    MidiComponentBench bench;
    std::atomic<bool> stop{false};
};

TEST_F(MidiSelectionConcurrencyTest, ClicksOnTheOutputSelectorWhileMidiIsDeliveredToIt)
{
    auto* selector = bench.Make<CInstMidiOutputSelector>(kOutputSelector);
    std::thread delivery = Deliver(selector);
    for (int i = 0; i < 2001; ++i)
        selector->ToggleOption((i + 1) % 2); // the selection grows and shrinks under the delivery
    stop = true;
    delivery.join();
    ASSERT_TRUE(selector->IsOptionSelected(1));
    ASSERT_FALSE(selector->IsOptionSelected(0));
    const size_t before = ports.Sent("Synth Out").size();
    CMidiMessage note;
    note.InitShort(0x90, 61, 100);
    selector->L2R_Midi(selector->NextTriggerId(), &note, 0);
    EXPECT_EQ(ports.Sent("Synth Out").size(), before) << "only the entries it owns now";
    EXPECT_EQ(ports.Sent("Lights Out").back(), (std::vector<uint8_t>{0x90, 61, 100}));
}

TEST_F(MidiSelectionConcurrencyTest, TheSelectComponentsIndexIsReadWhileATriggerChangesIt)
{
    auto* out = bench.Make<CInstMidiOutSelect>(kOutSelect);
    auto* in = bench.Make<CInstMidiInSelect>(kInSelect);
    std::thread delivery = Deliver(out);
    std::thread reader([&] {
        while (!stop.load()) {
            const int shown = in->R2L_GetInt(0, 1);
            EXPECT_TRUE(shown >= -1 && shown <= 1) << shown;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        out->OpenMidiOutDevice(i % 3 - 1);
        in->OpenMidiInDevice(i % 3 - 1);
    }
    stop = true;
    delivery.join();
    reader.join();
    EXPECT_EQ(out->R2L_GetInt(0, 0), 0);
    EXPECT_EQ(in->R2L_GetInt(0, 1), 0);
}

} // namespace
