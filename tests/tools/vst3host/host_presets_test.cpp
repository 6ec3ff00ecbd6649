// The host program drives a product of the deliverable whose preset manager counts its
// programs from a preset float: it lists the parameters and programs, chooses a program,
// sets values, and carries the state from one run into the next.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"
#include "tools/hostcommon/HostFiles.h"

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

#endif

} // namespace
