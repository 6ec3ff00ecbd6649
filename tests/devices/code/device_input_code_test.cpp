// The assembler texts of the device input end points assemble for both targets with the
// variables their components place, and the ASIO input's channel step advances the
// channel pointer by a whole channel buffer at the target's full register width.
#include "devices/code/DeviceInputCodeTexts.h"

#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/image/CVar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace device_code;

struct TextCase {
    const char* name;
    CString (*text)(int target);
    int target;
    std::set<std::string> variables;  // what the component places in the data block
    std::vector<uint8_t> channelStep; // bytes the image holds; empty: none to look for
};

// add rcx,131072 with its REX.W prefix, and add ecx,131072.
const std::vector<uint8_t> kStep64 = {0x48, 0x81, 0xC1, 0x00, 0x00, 0x02, 0x00};
const std::vector<uint8_t> kStep32 = {0x81, 0xC1, 0x00, 0x00, 0x02, 0x00};

const TextCase kTexts[] = {
    {"asio64", &AsioInputCodeText, kTarget64,
     {"outs"}, kStep64},
    {"asio32", &AsioInputCodeText, kTarget32,
     {"outs"}, kStep32},
    {"directsound64", &DirectSoundInputCodeText, kTarget64,
     {"out0", "out1"}, {}},
    {"directsound32", &DirectSoundInputCodeText, kTarget32,
     {"out0", "out1"}, {}},
};

std::set<std::string> VariableNames(const CCodeImage& image)
{
    std::set<std::string> names;
    for (int v = 0; v < image.GetVariableCount(); ++v) {
        if (const CVar* var = image.GetVariable(v))
            names.insert(var->GetName().GetString());
    }
    return names;
}

bool HoldsBytes(const CCodeImage& image, const std::vector<uint8_t>& bytes)
{
    const BYTE* data = image.GetSectionData(1);
    const BYTE* end = data + image.GetSectionSize(1);
    return std::search(data, end, bytes.begin(), bytes.end()) != end;
}

TEST(DeviceInputCode, TextsAssembleWithTheirVariablesAndTheChannelStepAtFullWidth)
{
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        int errorPosition = 0;
        const auto image = AssembleCode(c.text(c.target), c.target, &errorPosition);
        ASSERT_FALSE(image->IsFailed()) << "stopped at " << errorPosition;
        EXPECT_GT(image->GetSectionSize(1), 0);
        EXPECT_EQ(VariableNames(*image), c.variables);
        if (!c.channelStep.empty()) {
            EXPECT_TRUE(HoldsBytes(*image, c.channelStep));
        }
    }
}

// A 32-bit step in a 64-bit image would wrap the channel pointer's upper half away.
TEST(DeviceInputCode, TheSixtyFourBitAsioTextHasNoThirtyTwoBitStep)
{
    const auto image = AssembleCode(AsioInputCodeText(kTarget64), kTarget64);
    ASSERT_FALSE(image->IsFailed());
    const BYTE* data = image->GetSectionData(1);
    const BYTE* end = data + image->GetSectionSize(1);
    for (const BYTE* at = std::search(data, end, kStep32.begin(), kStep32.end()); at != end;
         at = std::search(at + 1, end, kStep32.begin(), kStep32.end()))
        EXPECT_TRUE(at > data && at[-1] == 0x48) << "offset " << (at - data);
}

} // namespace
