// The VST 2 object's audio side over recorded engine services: the block cut at the
// host's events, events kept across blocks, what the host's event lists may hold, and
// MIDI for the host as raw bytes from any thread.
#include "Vst2Bench.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int32_t kBlock = 512;
using Lines = std::vector<std::string>;

// A host event list of MIDI events (offset, three bytes), and room for null entries.
class HostList {
public:
    struct Entry {
        int32_t offset;
        std::array<int, 3> bytes;
        int32_t type = vst2::kVstMidiType;
    };
    explicit HostList(const std::vector<Entry>& entries, bool withNull = false)
        : m_events(entries.size()), m_bytes(sizeof(vst2::Events) + (entries.size() + 1) * sizeof(void*))
    {
        m_list = reinterpret_cast<vst2::Events*>(m_bytes.data());
        vst2::Event** pointers = m_list->events;
        int32_t n = 0;
        if (withNull)
            pointers[n++] = nullptr;
        for (size_t i = 0; i < entries.size(); ++i) {
            vst2::MidiEvent& e = m_events[i];
            e.type = entries[i].type;
            e.byteSize = 24;
            e.deltaFrames = entries[i].offset;
            for (int b = 0; b < 3; ++b)
                e.midiData[b] = char(entries[i].bytes[size_t(b)]);
            pointers[n++] = reinterpret_cast<vst2::Event*>(&e);
        }
        m_list->numEvents = n;
    }
    vst2::Events* List() { return m_list; }

private:
    std::vector<vst2::MidiEvent> m_events;
    std::vector<unsigned char> m_bytes;
    vst2::Events* m_list;
};

class Vst2Process : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bench.AddInput(PluginBench::kMonoIn, "in", 1);
        m_bench.AddOutput(PluginBench::kMonoOut, "out", 1);
        m_bench.AddInput(PluginBench::kMidiIn, "midi", 2);
        m_bench.AddOutput(PluginBench::kMidiOut, "midi", 2);
        m_plugin.plugin = BuildVst2(m_bench);
        ASSERT_NE(m_plugin.plugin, nullptr);
        Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000);
        Dispatch(vst2::effSetBlockSize, 0, kBlock);
        Dispatch(vst2::effMainsChanged, 0, 1);
        m_services.calls.clear();
    }
    vst2::Intptr Dispatch(int32_t op, int32_t index = 0, vst2::Intptr value = 0, void* ptr = nullptr,
                          float opt = 0)
    {
        vst2::Effect* e = m_plugin->GetEffect();
        return e->dispatcher(e, op, index, value, ptr, opt);
    }
    void Block(int32_t frames = kBlock)
    {
        float* in[] = {m_in.data()};
        float* out[] = {m_out.data()};
        vst2::Effect* e = m_plugin->GetEffect();
        e->processReplacing(e, in, out, frames);
    }
    // The renders and MIDI as text: "R first+count" and "M status/channel/data1/data2".
    Lines Trace()
    {
        Lines log;
        for (const RecordingServices::Call& c : m_services.calls) {
            if (c.kind == RecordingServices::Call::render)
                log.push_back("R" + std::to_string(c.first) + "+" + std::to_string(c.count));
            else
                log.push_back("M" + std::to_string(c.status) + "/" + std::to_string(c.channel) + "/" +
                              std::to_string(c.data1) + "/" + std::to_string(c.data2));
        }
        m_services.calls.clear();
        return log;
    }

    Vst2TestHost m_host;
    PluginBench m_bench;
    RecordingServices m_services;
    Vst2Ref m_plugin{nullptr};
    std::vector<float> m_in = std::vector<float>(4096), m_out = std::vector<float>(4096);
};

} // namespace

TEST_F(Vst2Process, TheBlockIsCutAtTheHostsEventsAndLaterOnesWait)
{
    struct Case {
        const char* what;
        std::vector<HostList::Entry> events;
        bool withNull;
        std::vector<Lines> blocks; // the trace of each block in turn
    } cases[] = {
        {"now and within the block", {{0, {0x90, 60, 100}}, {100, {0x80, 60, 0}}}, false,
         {{"M144/1/60/100", "R0+100", "M128/1/60/0", "R100+412"}}},
        {"beyond the block: every one moves closer", {{600, {0x90, 1, 1}}, {700, {0x90, 2, 2}}}, false,
         {{"R0+512"}, {"R0+88", "M144/1/1/1", "R88+100", "M144/1/2/2", "R188+324"}}},
        {"channel and data bytes", {{0, {0x93, 0xBC, 0xFF}}}, false, {{"M144/4/60/127", "R0+512"}}},
        {"sysex and null entries are skipped",
         {{10, {0xF0, 1, 2}, vst2::kVstSysExType}, {20, {0xB0, 7, 9}}}, true,
         {{"R0+20", "M176/1/7/9", "R20+492"}}},
    };
    for (const Case& c : cases) {
        HostList list(c.events, c.withNull);
        Dispatch(vst2::effProcessEvents, 0, 0, list.List());
        for (size_t b = 0; b < c.blocks.size(); ++b) {
            Block();
            EXPECT_EQ(Trace(), c.blocks[b]) << c.what << ", block " << b;
        }
    }
}

// The host's time is read before its events: the first stopped block's all-sound-off
// comes before a note sent ahead of that block, not after it.
TEST_F(Vst2Process, EventsMeetTheTransportOfTheirCall)
{
    m_host.timeGiven = true;
    m_host.time.sampleRate = 48000;
    HostList list(std::vector<HostList::Entry>{{0, {0x90, 60, 100}}});
    Dispatch(vst2::effProcessEvents, 0, 0, list.List());
    EXPECT_EQ(Trace(), (Lines{"M176/1/120/0", "M144/1/60/100"}));
    Block();
    EXPECT_EQ(Trace(), (Lines{"R0+512"}));
}

TEST_F(Vst2Process, DamagedEventListsDeliverNothing)
{
    HostList negative(std::vector<HostList::Entry>{{0, {0x90, 60, 100}}});
    negative.List()->numEvents = -3;
    EXPECT_EQ(Dispatch(vst2::effProcessEvents, 0, 0, negative.List()), 1);
    EXPECT_EQ(Dispatch(vst2::effProcessEvents, 0, 0, nullptr), 1);
    Block();
    EXPECT_EQ(Trace(), (Lines{"R0+512"}));
}

TEST_F(Vst2Process, AFullPendingListDeliversTheNewEventAtOnce)
{
    std::vector<HostList::Entry> many(VstSynth::kPendingCapacity, {5000, {0x90, 1, 1}});
    many.push_back({5000, {0x90, 2, 2}});
    HostList list(many);
    Dispatch(vst2::effProcessEvents, 0, 0, list.List());
    EXPECT_EQ(Trace(), (Lines{"M144/1/2/2"}));
}

TEST_F(Vst2Process, EngineMidiReachesTheHostAsRawBytes)
{
    struct Case {
        int status, channel, data1, data2;
        std::array<int, 3> bytes;
    } cases[] = {
        {0xB0, 3, 7, 100, {0xB2, 7, 100}},
        {0x90, 16, 60, 127, {0x9F, 60, 127}},
        {0xE0, 1, 0, 64, {0xE0, 0, 64}},
        {0xF0, 9, 0, 0, {0xF8, 0, 0}},
        {0xC0, 0, 5, 0, {0xC0, 5, 0}},
    };
    for (const Case& c : cases) {
        CMidiMessage message;
        message.InitFields(c.status, c.channel, c.data1, c.data2);
        m_plugin->SendMidi(&message);
    }
    EXPECT_TRUE(m_host.received.empty()); // until the block's end
    Block();
    ASSERT_EQ(m_host.received.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m_host.received[i], cases[i].bytes) << i;
}

TEST_F(Vst2Process, MidiFromAnotherThreadArrivesWholeAndInOrder)
{
    // Message i: channel and first data byte give i back, the second data byte checks it.
    constexpr int kMessages = 2048;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < kMessages; ++i) {
            CMidiMessage message;
            message.InitFields(0x90, 1 + i % 16, i / 16, (i * 5) % 128);
            m_plugin->SendMidi(&message);
        }
        done = true;
    });
    while (!done)
        Block(64);
    sender.join();
    Block(64);
    std::lock_guard<std::mutex> lock(m_host.mutex);
    ASSERT_FALSE(m_host.received.empty());
    int last = -1;
    for (const auto& bytes : m_host.received) {
        ASSERT_EQ(bytes[0] & 0xF0, 0x90);
        const int i = bytes[1] * 16 + (bytes[0] & 0x0F);
        EXPECT_EQ(bytes[2], (i * 5) % 128) << i;
        EXPECT_GT(i, last);
        last = i;
    }
}

TEST_F(Vst2Process, AHostThatTakesNoMidiGetsNone)
{
    Vst2TestHost* host = &m_host;
    host->midiAnswer = -1;
    Vst2Ref other(BuildVst2(m_bench));
    ASSERT_NE(other.plugin, nullptr);
    CMidiMessage message;
    message.InitFields(0x90, 1, 60, 100);
    other->SendMidi(&message);
    float* in[] = {m_in.data()};
    float* out[] = {m_out.data()};
    other->GetEffect()->processReplacing(other->GetEffect(), in, out, kBlock);
    EXPECT_TRUE(m_host.received.empty());
}

// Instances opened and closed in a row, each with its own engine, leave nothing behind
// (the sanitizer build checks every allocation).
TEST(Vst2Lifecycle, AThousandOpenAndCloseCyclesLeaveNothingBehind)
{
    Vst2TestHost host;
    PluginBench bench;
    bench.AddInput(PluginBench::kMonoIn, "in", 1);
    bench.AddOutput(PluginBench::kMonoOut, "out", 1);
    for (int cycle = 0; cycle < 1000; ++cycle) {
        VstSynth* plugin = BuildVst2(bench);
        ASSERT_NE(plugin, nullptr) << cycle;
        vst2::Effect* effect = plugin->GetEffect();
        effect->dispatcher(effect, vst2::effOpen, 0, 0, nullptr, 0);
        effect->dispatcher(effect, vst2::effMainsChanged, 0, 1, nullptr, 0);
        effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0);
    }
}
