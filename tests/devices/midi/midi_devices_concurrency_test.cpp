// The MIDI device layer and the engine's tables under threads, over the fake port library
// (TSan runs these): an engine destroyed while its port floods it, senders racing a
// reopen of their slot, and ownership changing while deliveries run.
#include "devices/midi/MidiDeviceLayer.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/synth/MidiDeviceOperations.h"
#include "tests/support/ScopedFakeMidiPorts.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

class CountingListener final : public IMidiInputListener {
public:
    explicit CountingListener(CSynth* synth) : IMidiInputListener(synth) {}
    void OnMidiIn(CMidiMessage* message) override
    {
        // Reads the message as an owner does; a released owner must never get here.
        EXPECT_FALSE(released.load());
        lastNote.store(message->m_data1);
        received.fetch_add(1);
    }
    std::atomic<int> received{0};
    std::atomic<int> lastNote{0};
    std::atomic<bool> released{false};
};

class MidiDevicesConcurrencyTest : public ::testing::Test {
protected:
    // Feeds the port from a thread of its own until stopped.
    std::thread Flood(std::atomic<bool>& stop)
    {
        return std::thread([this, &stop] {
            const std::vector<uint8_t> note = {0x90, 60, 100};
            while (!stop.load())
                ports.Feed("Keys In", note);
        });
    }

    ScopedRunMode mode{kRunModeVst3};
    ScopedFakeMidiPorts fake{{"Keys In"}, {"Synth Out"}};
    FakeMidiBackend::Control& ports = fake.Control();
};

TEST_F(MidiDevicesConcurrencyTest, AnEngineDestroyedWhileItsPortFloodsIt)
{
    std::atomic<bool> stop{false};
    std::thread flood = Flood(stop);
    for (int round = 0; round < 20; ++round) {
        auto synth = std::make_unique<CSynth>();
        auto owner = std::make_unique<CountingListener>(synth.get());
        ASSERT_TRUE(synth->OpenMidiInDevice(0, owner.get()));
        while (owner->received.load() < 10)
            std::this_thread::yield();
        synth.reset(); // the engine leaves the slot first, then its schematic goes
        owner->released = true;
        owner.reset();
    }
    stop = true;
    flood.join();
}

TEST_F(MidiDevicesConcurrencyTest, TwoSendersAndAReopenOfTheirSlot)
{
    ASSERT_TRUE(MidiDevices_OpenOutput(0));
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    auto sender = [&] {
        CMidiMessage note;
        note.InitShort(0x90, 60, 100);
        while (!stop.load())
            if (MidiDevices_Send(0, note))
                sent.fetch_add(1);
    };
    std::thread first(sender);
    std::thread second(sender);
    std::thread reopener([&] {
        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE(MidiDevices_OpenOutput(0));
        stop = true;
    });
    reopener.join();
    first.join();
    second.join();
    EXPECT_EQ(size_t(sent.load()), ports.Sent("Synth Out").size()) << "every send that answered true arrived";
}

TEST_F(MidiDevicesConcurrencyTest, OwnershipChangesDuringDeliveries)
{
    CSynth synth;
    CountingListener first(&synth);
    CountingListener second(&synth);
    std::atomic<bool> stop{false};
    std::thread flood = Flood(stop);
    for (int i = 0; i < 300; ++i) {
        CountingListener& owner = i % 2 ? first : second;
        if (synth.OpenMidiInDevice(0, &owner))
            synth.CloseMidiInDevice(0, &owner);
    }
    stop = true;
    flood.join();
    synth.ReleaseMidiInDevices(&first);
    synth.ReleaseMidiInDevices(&second);
}

} // namespace
