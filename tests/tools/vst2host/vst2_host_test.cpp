// The VST 2 deliverable through our VST 2 host: identity, channels and audio, the
// entry's refusals, events across blocks, MIDI both ways, parameters, programs, chunks,
// host edits and the close.
#include "Vst2Product.h"

#include "tests/shell/plugin/AllocationCount.h"
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/WavFile.h"
#include "tools/vst2host/Vst2HostProgram.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <limits>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

using namespace vst2_test;
using testing::HasSubstr;

namespace {

// Event offsets in the tests below are counted against this: frame 600 of a first block is frame
// 600 - 512 = 88 of the second.
constexpr int32_t kBlock = 512;

// One block through the instance: inputs and outputs of the instance's channel counts.
class Block {
public:
    // The channel counts are read once, here, so a Block has to be made after any call that
    // changes them. An effect with no inputs or outputs still gets one silent buffer, so the
    // pointer arrays are never empty.
    explicit Block(Vst2Instance& instance, int32_t frames = kBlock)
        : m_frames(frames),
          m_in(size_t(std::max(instance.Effect().numInputs, 1)), std::vector<float>(size_t(frames))),
          m_out(size_t(std::max(instance.Effect().numOutputs, 1)), std::vector<float>(size_t(frames)))
    {
        // The pointers are taken after the buffers have their final size, and nothing may resize
        // the buffers later. A copied Block would still point into the original's buffers.
        for (auto& run : m_in)
            m_inPointers.push_back(run.data());
        for (auto& run : m_out)
            m_outPointers.push_back(run.data());
    }
    // Takes the instance the Block was made for, whose channel counts fit the buffers. The input
    // stays as it was filled, so repeated runs feed the same samples again.
    void Run(Vst2Instance& instance) { instance.ProcessReplacing(m_inPointers.data(), m_outPointers.data(), m_frames); }
    std::vector<float>& In(size_t c) { return m_in[c]; }
    std::vector<float>& Out(size_t c) { return m_out[c]; }

private:
    int32_t m_frames;
    std::vector<std::vector<float>> m_in, m_out;
    std::vector<float*> m_inPointers, m_outPointers;
};

// Answers, while the host is being told of an automation, whether a block can run on
// another thread meanwhile: it cannot when the telling thread holds the engine lock. A
// block kept waiting finishes once the lock is let go; Join waits for it.
class BlockDuringAutomation {
public:
    explicit BlockDuringAutomation(Vst2Instance& instance) : m_instance(instance) {}
    // Destroying a thread that was not joined ends the process, so a test that stops early still
    // has to pass through here.
    ~BlockDuringAutomation() { Join(); }
    // Starts one block on a new thread and watches it for at most 200 x 10 ms, about two seconds.
    // True means the block finished while the host was still inside the automation call. False
    // means it was kept waiting.
    bool operator()()
    {
        // Shared with the thread, because a block that is kept waiting outlives this call and sets
        // the flag after the call has returned.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The thread is kept for Join and not joined here: if the caller holds the lock the block
        // waits for, joining now would wait forever.
        m_blocks.emplace_back([this, done] {
            Block block(m_instance);
            block.Run(m_instance);
            done->store(true);
        });
        for (int i = 0; i < 200 && !done->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done->load();
    }
    // May be called more than once: the list is emptied, so the destructor finds nothing left
    // after an explicit call. It must not be called from inside the automation, for the reason the
    // threads are kept.
    void Join()
    {
        for (std::thread& block : m_blocks)
            block.join();
        m_blocks.clear();
    }

private:
    Vst2Instance& m_instance;
    std::vector<std::thread> m_blocks;
};

// Runs the test host inside this process with nothing set but the library, and returns the text it
// would print.
std::string Report(const std::string& library)
{
    Vst2HostOptions options;
    options.library = library;
    std::ostringstream out;
    RunVst2Host(options, out);
    return out.str();
}

} // namespace

TEST(Vst2Host, APassThroughProductReportsItselfAndPassesItsInput)
{
    TempFolder folder;
    // The line break belongs to the expected flags: the plain product's line must end after
    // "chunks", so a synth flag appearing there fails the first case.
    const struct {
        int exportType;
        const char* flags;
    } cases[] = {{0, "flags: replacing chunks\n"}, {1, "flags: replacing chunks synth\n"}};
    for (const auto& c : cases) {
        const std::string path = WritePassThrough(folder, "Pass" + std::to_string(c.exportType), c.exportType);
        const std::string report = Report(path);
        EXPECT_THAT(report, HasSubstr("inputs: 1\noutputs: 2\n"));
        EXPECT_THAT(report, HasSubstr("name: Pass" + std::to_string(c.exportType) + "\n"));
        EXPECT_THAT(report, HasSubstr("vendor: Plexa Vendor\nversion: 7\n"));
        // The id is shown both as text and as a number with the first character in the highest
        // byte: a, b, c, d are 0x61, 0x62, 0x63, 0x64.
        EXPECT_THAT(report, HasSubstr("id: abcd 0x61626364\n"));
        EXPECT_THAT(report, HasSubstr(c.flags));
    }
    Vst2Instance instance(LibraryOf(WritePassThrough(folder, "Audio")));
    instance.Start(48000, kBlock);
    Block block(instance);
    for (int s = 0; s < kBlock; ++s)
        block.In(0)[size_t(s)] = std::sin(0.01f * float(s));
    block.Run(instance);
    // Compared exactly and not within a tolerance: the single input has to reach both outputs
    // unchanged, from the first block on.
    EXPECT_EQ(block.Out(0), block.In(0));
    EXPECT_EQ(block.Out(1), block.In(0));
}

TEST(Vst2Host, TheLibraryExportsOnlyItsEntryUnderBothNames)
{
    const Vst2Library library(CORVANE_PLEXA2_LIBRARY);
    EXPECT_TRUE(library.HasBothNames());
    // Lists the dynamic symbols the library defines. The pointer's deleter is pclose, which a
    // stream from popen needs in place of fclose.
    std::unique_ptr<FILE, int (*)(FILE*)> nm(
        popen("nm -D --defined-only " CORVANE_PLEXA2_LIBRARY, "r"), &pclose);
    ASSERT_TRUE(nm);
    std::set<std::string> exported;
    char line[512];
    while (fgets(line, sizeof line, nm.get())) {
        char kind = 0;
        char name[400] = {};
        // The address is skipped and not counted, so a full line gives 2: the kind and the name.
        // The width 399 leaves room for the terminator in the 400 bytes. Kinds B and D are data
        // symbols and are left out.
        if (std::sscanf(line, "%*s %c %399s", &kind, name) == 2 && kind != 'B' && kind != 'D')
            exported.insert(name);
    }
    // The whole set is compared, so one more exported function fails the test just as a missing
    // name does.
    EXPECT_EQ(exported, (std::set<std::string>{"VSTPluginMain", "main"}));
}

TEST(Vst2Host, TheEntryAnswersNullForWhatItCannotServe)
{
    TempFolder folder;
    const std::string good = WritePassThrough(folder, "Good");
    // A product cut inside its archive, and a host that answers no version.
    const std::string truncated = folder / "Cut.so";
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Drops the last 40 bytes of the product. The stream is a temporary and closes at the end
        // of this statement, so the file is complete before it is loaded below.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() - 40);
    }
    Vst2HostAnswers noVersion;
    noVersion.version = 0;
    const struct {
        std::string path;
        Vst2HostAnswers answers;
    } cases[] = {{truncated, {}}, {good, noVersion}};
    // A refused entry surfaces as a HostError from the instance's constructor, so no instance
    // comes into being in either case.
    for (const auto& c : cases)
        EXPECT_THROW(Vst2Instance(LibraryOf(c.path), c.answers), HostError) << c.path;
    // The host lives on and the good product still loads.
    Vst2Instance instance(LibraryOf(good));
    EXPECT_EQ(instance.Effect().numOutputs, 2);
}

TEST(Vst2Host, EventsBeyondTheBlockArriveAtTheirPlaceInTheNextOnes)
{
    TempFolder folder;
    ExampleSchematic example = MakeExampleSynth(CString((folder / "").c_str()));
    const std::string path = WriteProduct(folder, "Synth", *example.module, Settings("Synth", 1));
    // The same two notes sent ahead (600 and 700 in the first block) and in the block
    // they fall in (88 and 188): the same samples.
    const auto render = [&](bool ahead) {
        // Each rendering gets a new instance, so both start from the same state and may be
        // compared sample by sample.
        Vst2Instance instance(LibraryOf(path));
        instance.Start(44100, kBlock);
        std::vector<float> left;
        // Three blocks make 1536 frames. Sent ahead, the notes at 600 and 700 lie past the first
        // 512 frames and have to be held back; sent in the second block they stand at 600 - 512 =
        // 88 and 700 - 512 = 188.
        for (int b = 0; b < 3; ++b) {
            if (ahead && b == 0)
                instance.SendMidi({{600, {0x90, 60, 100}}, {700, {0x90, 64, 100}}});
            if (!ahead && b == 1)
                instance.SendMidi({{88, {0x90, 60, 100}}, {188, {0x90, 64, 100}}});
            Block block(instance);
            block.Run(instance);
            left.insert(left.end(), block.Out(0).begin(), block.Out(0).end());
        }
        return left;
    };
    const std::vector<float> ahead = render(true);
    EXPECT_EQ(ahead, render(false));
    // Equal renderings could both be silent or both early. The first sound must fall from 600 up
    // to but not including 700, so it comes from the first note. Silence gives 1536 here and fails
    // the upper bound.
    const auto firstSound = std::find_if(ahead.begin(), ahead.end(), [](float v) { return v != 0; });
    EXPECT_GE(firstSound - ahead.begin(), 600);
    EXPECT_LT(firstSound - ahead.begin(), 700);
}

TEST(Vst2Host, WhatTheProductCanDoFollowsItsMidiEnds)
{
    TempFolder folder;
    Vst2Instance midi(LibraryOf(WriteMidiThrough(folder)));
    Vst2Instance plain(LibraryOf(WritePassThrough(folder, "NoMidi")));
    // The product without MIDI ends still takes and sends events in general and denies only the
    // MIDI ones. Texts are compared with their case, so a capital R is an unknown text, and
    // unknown texts and null get -1.
    const struct {
        Vst2Instance& instance;
        const char* text;
        int answer;
    } cases[] = {
        {midi, "receiveVstMidiEvent", 1}, {midi, "sendVstMidiEvent", 1},
        {plain, "receiveVstMidiEvent", -1}, {plain, "sendVstMidiEvent", -1},
        {plain, "receiveVstEvents", 1}, {plain, "sendVstEvents", 1}, {plain, "receiveVstTimeInfo", 1},
        {plain, "ReceiveVstEvents", -1}, {plain, "bypass", -1}, {plain, nullptr, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.instance.CanDo(c.text), c.answer) << (c.text ? c.text : "null");
}

#ifndef CORVANE_SANITIZED
TEST(Vst2Host, TheProcessCallsAllocateNothing)
{
    TempFolder folder;
    Vst2Instance instance(LibraryOf(WriteMidiThrough(folder)));
    instance.Start(48000, kBlock);
    Block block(instance);
    block.Run(instance); // the first block may settle what it needs
    // The host's own event list is made before counting.
    std::vector<Vst2Instance::Midi> notes = {{0, {0x90, 60, 100}}, {300, {0x80, 60, 0}}, {900, {0x90, 62, 1}}};
    instance.SendMidi(notes);
    // The count is cleared after the settling block and the host's own preparations, so only the
    // four runs below add to it.
    allocation_count::t_allocations = 0;
    allocation_count::t_counting = true;
    for (int b = 0; b < 4; ++b)
        block.Run(instance);
    // Switched off before the check, since the test framework may allocate on its own.
    allocation_count::t_counting = false;
    EXPECT_EQ(allocation_count::t_allocations, 0);
}
#endif

TEST(Vst2Host, TextsStayInTheirBuffersAndNumbersParseInTheCLocale)
{
    TempFolder folder;
    Vst2Instance instance(LibraryOf(WritePresets(folder, "Presets")));
    instance.Start(48000, kBlock);
    EXPECT_EQ(instance.Effect().numPrograms, 3);
    EXPECT_EQ(instance.Effect().numParams, 2);
    // One byte longer than the limit for a program name. The fill value in that last byte must
    // survive the call, which shows that nothing was written past the limit.
    char name[vst2::kVstMaxProgNameLen + 1];
    std::memset(name, 0x5A, sizeof name);
    instance.Dispatch(vst2::effGetProgramName, 0, 0, name);
    EXPECT_EQ(std::string(name), "Program 1");
    EXPECT_EQ(name[vst2::kVstMaxProgNameLen], 0x5A);

    const float before = instance.GetParameter(0);
    // The rows run in order and build on each other: the first sets 0.25, and the others must
    // leave it there. Bad text and an index past the two parameters answer 0, while null text
    // answers 1 and changes nothing.
    const struct {
        int32_t index;
        const char* text;
        int answer;
        float value;
    } cases[] = {
        {0, "0.25", 1, 0.25f}, {0, "abc", 0, 0.25f}, {0, nullptr, 1, 0.25f}, {9, "0.5", 0, 0.25f},
    };
    // If the parameter already stood at 0.25, the first row would prove nothing.
    EXPECT_NE(before, 0.25f);
    for (const auto& c : cases) {
        // A copy that may be written to, since the call takes a pointer to data that is not const;
        // it lives until the checks of this row are done.
        std::string text = c.text ? c.text : "";
        EXPECT_EQ(instance.Dispatch(vst2::effString2Parameter, c.index, 0, c.text ? text.data() : nullptr),
                  c.answer)
            << (c.text ? c.text : "null");
        EXPECT_FLOAT_EQ(instance.GetParameter(0), c.value) << (c.text ? c.text : "null");
    }
    EXPECT_EQ(instance.Text(vst2::effGetParamName, 0, 24), "Cutoff");
    char indexed[vst2::kVstMaxProgNameLen + 1] = {};
    EXPECT_EQ(instance.Dispatch(vst2::effGetProgramNameIndexed, 1, -1, indexed), 1);
    EXPECT_EQ(std::string(indexed), "Program 2");
    // Index 3 is past the three programs, 0 to 2. The answer is 0, yet the buffer still gets a
    // name made from the index, 3 + 1 = 4.
    EXPECT_EQ(instance.Dispatch(vst2::effGetProgramNameIndexed, 3, -1, indexed), 0);
    EXPECT_EQ(std::string(indexed), "Program 4");
}

TEST(Vst2Host, OnlyTheHostKnownToNarrowChannelsGetsStereoBothWays)
{
    TempFolder folder;
    const std::string four = WriteFourChannels(folder, "Four");
    const std::string two = WritePresets(folder, "Two");
    auto arrangement = [](int32_t channels) {
        vst2::SpeakerArrangement a{};
        a.numChannels = channels;
        return a;
    };
    // The first row is the one accepted combination. Each later row changes one condition of it:
    // the host's name, the inputs, the outputs, whether processing runs, or a product that has no
    // need of the change.
    const struct {
        const char* what;
        std::string product;
        const std::string* path;
        int32_t inputs, outputs;
        bool started;
        bool accepted;
    } cases[] = {
        {"stereo both ways", "WaveLab Pro", &four, 2, 2, false, true},
        {"another host", "Corvane Test Host", &four, 2, 2, false, false},
        {"mono in", "WaveLab Pro", &four, 1, 2, false, false},
        {"surround out", "WaveLab Pro", &four, 2, 6, false, false},
        {"while processing", "WaveLab Pro", &four, 2, 2, true, false},
        {"already stereo", "WaveLab Pro", &two, 2, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vst2HostAnswers answers;
        answers.product = c.product;
        Vst2Instance instance(LibraryOf(*c.path), answers);
        const int32_t inputsBefore = instance.Effect().numInputs;
        // Both pointers start at a real arrangement with an unlikely count, so finding null shows
        // that the plug-in cleared what the host passed in.
        vst2::SpeakerArrangement stale = arrangement(9);
        vst2::SpeakerArrangement* got[2] = {&stale, &stale};
        // The address of the input pointer goes in the value argument and that of the output
        // pointer in the pointer argument. Before an accepted change there is nothing to report,
        // so the answer is 0.
        EXPECT_EQ(instance.Dispatch(vst2::effGetSpeakerArrangement, 0, vst2::Intptr(&got[0]), &got[1]), 0);
        EXPECT_EQ(got[0], nullptr);
        if (c.started)
            instance.Start(48000, kBlock);
        vst2::SpeakerArrangement in = arrangement(c.inputs), out = arrangement(c.outputs);
        EXPECT_EQ(instance.Dispatch(vst2::effSetSpeakerArrangement, 0, vst2::Intptr(&in), &out), c.accepted ? 1 : 0);
        // A refusal must leave the channel count as it was, and the host must not be told of a
        // change that did not happen.
        EXPECT_EQ(instance.Effect().numInputs, c.accepted ? 2 : inputsBefore);
        EXPECT_EQ(instance.IoChanges(), c.accepted ? 1 : 0);
        const bool reported = instance.Dispatch(vst2::effGetSpeakerArrangement, 0, vst2::Intptr(&got[0]), &got[1]) != 0;
        EXPECT_EQ(reported, c.accepted);
        if (reported) {
            EXPECT_EQ(got[0]->numChannels, 2);
            EXPECT_EQ(got[1]->numChannels, 2);
        }
        if (!c.accepted)
            continue;
        // Two buffers each way, as that host hands them: the first two rows pass through.
        instance.Start(48000, kBlock);
        // Made only now, after the accepted change, so that it has two buffers each way and not
        // the counts the product was loaded with.
        Block block(instance);
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < size_t(kBlock); ++i)
                block.In(ch)[i] = float(ch + 1) * 0.25f * std::sin(0.01f * float(i));
        block.Run(instance);
        block.Run(instance);
        for (size_t ch = 0; ch < 2; ++ch)
            EXPECT_EQ(block.Out(ch), block.In(ch)) << "channel " << ch;
    }
}

TEST(Vst2Host, ANewInstanceOpensAtTheFirstProgram)
{
    TempFolder folder;
    // The last argument stores the product with its third program, index 2, as the current one. A
    // new instance has to start at index 0 all the same.
    Vst2Instance instance(LibraryOf(WritePresets(folder, "StoredAtThird", [](Product&, CInst*) {}, 2)));
    EXPECT_EQ(instance.Dispatch(vst2::effGetProgram), 0);
}

TEST(Vst2Host, TheHostNamesTheCurrentProgram)
{
    TempFolder folder;
    Vst2Instance withPresets(LibraryOf(WritePresets(folder, "Named")));
    Vst2Instance plain(LibraryOf(WritePassThrough(folder, "Unnamed")));
    // The 40 characters have to be cut to 23, which together with the terminator fill the name
    // buffer used below.
    std::string longName(40, 'n');
    // The rows share instances and run in order: null in the second row must keep the name the
    // first row set. Naming touches the current program only, so the second one keeps its own, and
    // a product without programs ignores the name.
    const struct {
        Vst2Instance* instance;
        char* name;
        std::string current;
        std::string second;
    } cases[] = {
        {&withPresets, const_cast<char*>("Warm Pad"), "Warm Pad", "Program 2"},
        {&withPresets, nullptr, "Warm Pad", "Program 2"},
        {&withPresets, longName.data(), std::string(23, 'n'), "Program 2"},
        {&plain, const_cast<char*>("Warm Pad"), "<no programs>", "<no programs>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        c.instance->Dispatch(vst2::effSetProgramName, 0, 0, c.name);
        char name[vst2::kVstMaxProgNameLen] = {};
        c.instance->Dispatch(vst2::effGetProgramName, 0, 0, name);
        EXPECT_EQ(std::string(name), c.current);
        c.instance->Dispatch(vst2::effGetProgramNameIndexed, 1, -1, name);
        EXPECT_EQ(std::string(name), c.second);
    }
}

TEST(Vst2Host, WithoutPresetsTheHostSeesOneOfEachAndTheDefaults)
{
    TempFolder folder;
    Vst2Instance instance(LibraryOf(WritePassThrough(folder, "Plain")));
    // The counts never drop to 0: a product with no presets shows one program and one parameter
    // with placeholder texts and the value 0, and even an index of 5 gets the placeholder name
    // along with the answer 0.
    EXPECT_EQ(instance.Effect().numPrograms, 1);
    EXPECT_EQ(instance.Effect().numParams, 1);
    EXPECT_EQ(instance.Text(vst2::effGetParamName, 0, 24), "<no parameters>");
    EXPECT_EQ(instance.Text(vst2::effGetParamDisplay, 0, 24), "0.0");
    EXPECT_EQ(instance.GetParameter(0), 0.0f);
    char indexed[vst2::kVstMaxProgNameLen + 1] = {};
    EXPECT_EQ(instance.Dispatch(vst2::effGetProgramNameIndexed, 5, 0, indexed), 0);
    EXPECT_EQ(std::string(indexed), "<no programs>");
    EXPECT_EQ(instance.CanDo("receiveVstMidiEvent"), -1);
    EXPECT_TRUE(instance.GetChunk().empty());
}

TEST(Vst2Host, AChunkMovesToAnotherInstanceAndADamagedOneChangesNothing)
{
    TempFolder folder;
    const std::string path = WritePresets(folder, "Chunks");
    Vst2Instance first(LibraryOf(path));
    first.SetParameter(0, 0.75f);
    first.SetParameter(1, 0.125f);
    const std::vector<uint8_t> chunk = first.GetChunk();
    ASSERT_FALSE(chunk.empty());
    Vst2Instance second(LibraryOf(path));
    const std::vector<uint8_t> fresh = second.GetChunk();
    // The two states must differ before the chunk is moved, or their equality afterwards would
    // show nothing.
    ASSERT_NE(fresh, chunk);
    ASSERT_TRUE(second.SetChunk(chunk));
    EXPECT_EQ(second.GetChunk(), chunk);
    EXPECT_FLOAT_EQ(second.GetParameter(0), 0.75f);

    Vst2Instance third(LibraryOf(path));
    // Half of a valid chunk: its beginning is right, so the plug-in has to notice the missing rest
    // and must not keep the part it could read.
    std::vector<uint8_t> damaged(chunk.begin(), chunk.begin() + long(chunk.size() / 2));
    EXPECT_FALSE(third.SetChunk(damaged));
    EXPECT_EQ(third.Dispatch(vst2::effSetChunk, 0, 0, nullptr), 0);
    // The comparison is with the second instance's early chunk, which works because new instances
    // of one product start in the same state.
    EXPECT_EQ(third.GetChunk(), fresh);

    // A preset is the current program alone: it carries its values, not the bank.
    const std::vector<uint8_t> preset = first.GetChunk(true);
    ASSERT_FALSE(preset.empty());
    EXPECT_NE(preset, chunk);
    // The third instance still holds the defaults here, as the refused chunks changed nothing, so
    // the values read below can only come from the preset.
    ASSERT_TRUE(third.SetChunk(preset, true));
    EXPECT_FLOAT_EQ(third.GetParameter(0), 0.75f);
    EXPECT_FLOAT_EQ(third.GetParameter(1), 0.125f);
    EXPECT_EQ(third.GetChunk(true), preset);
}

TEST(Vst2Host, APanelEditReachesTheHostOnItsThreadAndItsEchoIsIgnored)
{
    TempFolder folder;
    // A 10 ms clock on our UI thread sets the first preset float, as a knob would.
    const std::string path = WritePresets(folder, "Knob", [](Product& product, CInst* first) {
        product.Link(product.Make(kClock, 5, 30), 0, first, 1);
    });
    Vst2Instance instance(LibraryOf(path));
    // Declared after the instance, so it is destroyed first and joins its threads while the
    // instance they use still exists.
    BlockDuringAutomation probe(instance);
    // Passed by reference because the probe holds threads and cannot be copied, and because the
    // Join below has to reach the very threads it started.
    instance.ProbeAutomation(std::ref(probe));
    // The host sets each reported value straight back, as hosts do. That must not start another
    // report.
    instance.EchoAutomation(true);
    instance.Start(48000, kBlock);
    std::vector<Vst2Automation> automation;
    // Stops at the first edit, or after 100 rounds of at least 10 ms each. The edits wait for the
    // idle call, so without it the list would stay empty.
    for (int i = 0; i < 100 && automation.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        instance.Dispatch(vst2::effEditIdle);
        automation = instance.TakeAutomation();
    }
    // By now the idle call has returned, so a block that had been kept waiting can finish and the
    // join comes to an end.
    probe.Join();
    ASSERT_FALSE(automation.empty());
    for (const Vst2Automation& a : automation) {
        EXPECT_EQ(a.index, 0);
        EXPECT_TRUE(a.onCreatingThread);
        EXPECT_TRUE(a.probe) << "the host was told under the engine lock";
        EXPECT_FALSE(a.nested) << "the echo was reported again";
    }
}

TEST(Vst2Host, CloseTellsTheAboutToCloseComponents)
{
    TempFolder folder;
    // The about-to-close trigger sets the first preset float, which the host hears.
    const std::string path = WritePresets(folder, "Closing", [](Product& product, CInst* first) {
        product.Link(product.Make(kAboutToClose, 5, 30), 0, first, 1);
    });
    // Outlives the instance, so the checks run after it has been closed and destroyed.
    std::vector<Vst2Automation> automation;
    {
        Vst2Instance instance(LibraryOf(path));
        // One edit, echoed back by the host, is reported once.
        instance.EchoAutomation(true);
        instance.Start(48000, kBlock);
        // Nothing may be reported before the close, so the one edit counted below comes from the
        // closing itself.
        EXPECT_TRUE(instance.TakeAutomation().empty());
        instance.Stop();
        instance.Close();
        // Taken after Close, since the trigger fires within it, and before the scope ends and
        // takes the instance away.
        automation = instance.TakeAutomation();
    }
    ASSERT_EQ(automation.size(), 1u);
    EXPECT_EQ(automation[0].index, 0);
}

TEST(Vst2Host, AValueSetAwayFromTheHostsUiThreadIsTakenAndShownThere)
{
    TempFolder folder;
    Vst2Instance instance(LibraryOf(WritePresets(folder, "Away")));
    instance.Start(48000, kBlock);
    std::thread audio([&] { instance.SetParameter(1, 0.625f); });
    // The join makes sure the value was set before this thread makes its idle call, so the test
    // does not depend on timing.
    audio.join();
    instance.Dispatch(vst2::effEditIdle);
    EXPECT_FLOAT_EQ(instance.GetParameter(1), 0.625f);
    // The host hears no automation of its own change.
    EXPECT_TRUE(instance.TakeAutomation().empty());
}

namespace {

// The opcodes of the calls, in order.
std::vector<int32_t> Opcodes(const std::vector<Vst2HostCall>& calls)
{
    std::vector<int32_t> opcodes;
    for (const Vst2HostCall& call : calls)
        opcodes.push_back(call.opcode);
    return opcodes;
}

// The three opcodes that make up an edit gesture. Other calls to the host, such as asking for the
// time, are allowed while a state is being set.
bool IsEdit(int32_t opcode)
{
    return opcode == vst2::audioMasterAutomate || opcode == vst2::audioMasterBeginEdit ||
           opcode == vst2::audioMasterEndEdit;
}

// The preset product whose first value is set back from its own output, as a knob's drag
// sets the value it shows: a program or state the host gives reaches its value input.
std::string WriteFedBackPresets(const TempFolder& folder, const std::string& name)
{
    return WritePresets(folder, name, [](Product& product, CInst* first) { product.Link(first, 0, first, 1); });
}

} // namespace

// A state or program the host gives, with any chunk or program, never comes back to it as
// an edit (a change that starts in the plug-in does: the panel and clock tests).
TEST(Vst2Host, AStateOrProgramTheHostSetsIsNeverSentBackAsAnEdit)
{
    TempFolder folder;
    const std::string path = WriteFedBackPresets(folder, "FedBack");
    Vst2Instance source(LibraryOf(path));
    source.SetParameter(0, 0.75f);
    source.SetParameter(1, 0.25f);
    const std::vector<uint8_t> bank = source.GetChunk();
    const std::vector<uint8_t> preset = source.GetChunk(true);
    // Moves to the third program, index 2, and changes a value there only. The chunk taken next
    // therefore has another current program than the first one, while its first program still
    // holds 0.75 and 0.25.
    source.Dispatch(vst2::effSetProgram, 0, 2);
    source.SetParameter(0, 0.5f);
    const std::vector<uint8_t> atThird = source.GetChunk();
    ASSERT_FALSE(bank.empty());
    ASSERT_FALSE(preset.empty());

    Vst2Instance instance(LibraryOf(path));
    instance.Start(48000, kBlock);
    // The order matters for the values checked at the end: the banks come first, then the program
    // goes to 1 and back to 0, and the last two rows, an index out of range and a chunk of 9
    // bytes, must change nothing.
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"bank", [&] { EXPECT_TRUE(instance.SetChunk(bank)); }},
        {"preset", [&] { EXPECT_TRUE(instance.SetChunk(preset, true)); }},
        {"bank at the third program", [&] { EXPECT_TRUE(instance.SetChunk(atThird)); }},
        {"the same bank again", [&] { EXPECT_TRUE(instance.SetChunk(atThird)); }},
        {"second program", [&] { instance.Dispatch(vst2::effSetProgram, 0, 1); }},
        {"first program", [&] { instance.Dispatch(vst2::effSetProgram, 0, 0); }},
        {"program out of range", [&] { instance.Dispatch(vst2::effSetProgram, 0, 7); }},
        {"damaged chunk", [&] { EXPECT_FALSE(instance.SetChunk({bank.begin(), bank.begin() + 9})); }},
    };
    // Switched on after the start, so only calls from the rows below are looked at.
    instance.RecordHostCalls(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        // Whatever the host's next idle call hands over counts too.
        instance.Dispatch(vst2::effEditIdle);
        for (int32_t opcode : Opcodes(instance.TakeHostCalls()))
            EXPECT_FALSE(IsEdit(opcode)) << opcode;
    }
    // What the chunks held arrived.
    EXPECT_FLOAT_EQ(instance.GetParameter(0), 0.75f);
    EXPECT_FLOAT_EQ(instance.GetParameter(1), 0.25f);
}

// The host's time info is asked for only after the host said it sends it; a host that says
// it does not is never asked, and the plug-in plays without it.
TEST(Vst2Host, TimeInfoIsAskedForOnlyAfterTheHostSaysItSendsIt)
{
    TempFolder folder;
    const std::string path = WritePassThrough(folder, "Timed");
    const struct {
        int32_t answer;
        bool asked;
    } cases[] = {{1, true}, {0, true}, {-1, false}};
    // Only a clear no, -1, stops the plug-in from asking. An answer of 0, which is neither yes nor
    // no, still lets it ask.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Vst2HostAnswers answers;
        // Set in the answers and not on the finished instance, so calls made while the plug-in
        // loads are recorded too.
        answers.recordCalls = true;
        for (auto& [text, answer] : answers.canDo)
            if (text == "sendVstTimeInfo")
                answer = c.answer;
        Vst2Instance instance(LibraryOf(path), answers);
        instance.Start(48000, kBlock);
        Block block(instance);
        for (int s = 0; s < kBlock; ++s)
            block.In(0)[size_t(s)] = std::sin(0.01f * float(s));
        for (int b = 0; b < 3; ++b)
            block.Run(instance);
        // The fourth block carries a note, so the case without time info covers events as well as
        // audio.
        instance.SendMidi({{0, {0x90, 60, 100}}});
        block.Run(instance);
        EXPECT_EQ(block.Out(0), block.In(0));
        const std::vector<Vst2HostCall> calls = instance.TakeHostCalls();
        // The number of calls stands for "not found", and taking the smaller index keeps the first
        // occurrence. If the question was never put, canDo stays at that number and cannot be
        // below firstTime, so the order check fails.
        size_t canDo = calls.size(), firstTime = calls.size(), canDoCount = 0, timeCount = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].opcode == vst2::audioMasterCanDo && calls[i].text == "sendVstTimeInfo") {
                canDo = std::min(canDo, i);
                ++canDoCount;
            }
            if (calls[i].opcode == vst2::audioMasterGetTime) {
                firstTime = std::min(firstTime, i);
                ++timeCount;
            }
        }
        EXPECT_EQ(canDoCount, 1u) << "asked once and kept";
        EXPECT_EQ(timeCount > 0, c.asked);
        if (c.asked) {
            EXPECT_LT(canDo, firstTime);
        }
    }
}

// A sample rate that is no rate keeps the one the host set before it: the engine hears the
// previous rate when processing starts.
TEST(Vst2Host, ASampleRateThatIsNoRateKeepsThePreviousOne)
{
    TempFolder folder;
    // The engine's sample rate as the level of a Stream output.
    Product product;
    CInst* rate = product.Make(472, 1, 1);
    CInst* add = product.Make(kStreamAdd, 10, 1);
    product.Link(rate, 0, add, 0);
    product.Link(add, 0, product.Make(kUntypedOut, 30, 1), 0);
    const std::string path = product.Write(folder, "Rate");
    for (const float bad : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        Vst2Instance instance(LibraryOf(path));
        ASSERT_EQ(instance.Effect().numOutputs, 1);
        // The opening calls are made one by one here, because the bad rate has to come after the
        // good one and before processing is switched on.
        instance.Dispatch(vst2::effOpen);
        instance.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
        // Zero, a negative number, NaN and infinity each have to be dropped, leaving the 48000 of
        // the line before in force.
        instance.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, bad);
        instance.Dispatch(vst2::effSetBlockSize, 0, kBlock);
        instance.Time().sampleRate = 48000;
        instance.Dispatch(vst2::effMainsChanged, 0, 1);
        Block block(instance);
        block.Run(instance);
        block.Run(instance);
        // The output carries the rate itself as its sample value, so the last of the 512 samples
        // of the second block has to read 48000.
        EXPECT_FLOAT_EQ(block.Out(0)[kBlock - 1], 48000.0f);
    }
}
