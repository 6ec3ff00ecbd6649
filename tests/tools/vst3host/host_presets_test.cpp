// The host program drives a product of the deliverable whose preset manager counts its
// programs from a preset float: it lists the parameters and programs, chooses a program,
// sets values, and carries the state from one run into the next.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"
#include "tools/hostcommon/HostFiles.h"
#include "stream/primitives/CInstStreamCode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

std::string RunInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out;
    RunHost(ParseHostOptions(args), out);
    return out.str();
}

TEST(HostPresets, ProgramsParametersAndStateThroughTheHost)
{
    TempFolder folder;
    const std::string bundle = WritePresetBundle(folder);
    const std::string output = folder / "out.wav";
    const std::string state = folder / "state.bin";
    std::string out = RunInProcess({bundle, output, "--seconds", "0.01", "--program", "2", "--set",
                           "32769=0.25", "--save-state", state});
    EXPECT_THAT(out, HasSubstr("parameter 0: \"Program\", units \"\", steps 2"));
    EXPECT_THAT(out, HasSubstr("parameter 32768: \"Cutoff\""));
    EXPECT_THAT(out, HasSubstr("parameter 32769: \"Res\""));
    EXPECT_THAT(out, HasSubstr("program list 0: \"Programs\", 3 programs"));
    EXPECT_THAT(out, HasSubstr("program 2: \"Program 3\""));
    EXPECT_THAT(out, HasSubstr("program 2 chosen"));
    EXPECT_THAT(out, HasSubstr("value of parameter 0: 1\n"));
    EXPECT_THAT(out, HasSubstr("value of parameter 32769: 0.25\n"));

    // The next run starts from the saved state and saves the same bytes again.
    const std::string again = folder / "again.bin";
    out = RunInProcess({bundle, output, "--seconds", "0.01", "--load-state", state, "--set", "32768=0",
               "--save-state", again});
    EXPECT_THAT(out, HasSubstr("value of parameter 0: 1\n"));
    EXPECT_THAT(out, HasSubstr("value of parameter 32769: 0.25\n"));
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(state));

    EXPECT_THROW(RunInProcess({bundle, output, "--program", "3"}), Vst3HostError);
    EXPECT_THROW(RunInProcess({bundle, output, "--set", "7=0.5"}), Vst3HostError);
    EXPECT_THROW(ParseHostOptions({bundle, output, "--set", "7"}), HostUsageError);
    EXPECT_THROW(ParseHostOptions({bundle, output, "--set", "7=2"}), HostUsageError);
}

// Two programs of one preset float, "Level", which both outputs play as a constant:
// 0.25 in program 0, 0.75 in program 1.
std::string WriteLevelProgramsBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* count = static_cast<CInstPresetFloat*>(product.Make(root, 189, 10, 20));
    count->AdoptValues({2.0f, {2.0f}});
    root->AddLink(count, 0, manager, 0);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 20));
    name->AdoptValues({"Level", {"Level"}});
    auto* level = static_cast<CInstPresetFloat*>(product.Make(root, 189, 30, 20));
    level->AdoptValues({0.25f, {0.25f, 0.75f}});
    root->AddLink(name, 0, level, 2);
    root->AddLink(manager, 0, level, 0);
    auto* code = static_cast<CInstStreamCode*>(product.Make(root, CInstStreamCode::kDspTypeId, 35, 20));
    CMultiLineStateData state;
    state.text = "streamin g; streamout o;\r\no = g;\r\n";
    code->ApplyEditState(state);
    root->AddLink(level, 0, code, 0);
    for (CInst* out : product.out)
        root->AddLink(code, 1, out, 0);
    return WriteNamedBundle(folder, "LevelPrograms", 0x2468ace1, *root);
}

// The host automates the program inside a block while it renders offline, and calls
// nothing of the controller meanwhile (an export): the block after the point plays the
// new program, each block before it the old one.
TEST(HostPresets, AProgramAutomatedInARenderPlaysFromTheNextBlock)
{
    TempFolder folder;
    const std::string bundle = WriteLevelProgramsBundle(folder);
    constexpr int kBlock = 64, kPoint = 96; // inside the second block
    WriteText(folder / "notes.txt", "0.002 param 0 1\n");
    const std::string output = folder / "out.wav";
    RunInProcess({bundle, output, "--rate", "48000", "--block", std::to_string(kBlock), "--seconds", "0.01",
                  "--offline", "--notes", folder / "notes.txt"});
    const WavAudio audio = ReadWav(output);
    ASSERT_EQ(audio.channels.size(), 2u);
    ASSERT_EQ(audio.Frames(), 480u);
    for (const std::vector<float>& channel : audio.channels)
        for (size_t i = 0; i < channel.size(); ++i) {
            if (i < size_t(kPoint)) {
                ASSERT_EQ(channel[i], 0.25f) << "sample " << i;
            } else if (i >= size_t(2 * kBlock)) {
                ASSERT_EQ(channel[i], 0.75f) << "sample " << i;
            }
        }
}

#endif

} // namespace
