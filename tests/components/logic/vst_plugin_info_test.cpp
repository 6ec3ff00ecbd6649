// The plug-in information component as the export dialogs read it: the category index of
// its text, effect or instrument, the class id in braces or not, and the version text.
#include "components/logic/CInstVstPluginInfo.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

enum : int {
    kPluginInfo = 607,
    kStringSource = 9001,
    kIntSource = 9002,
    kBoolSource = 9003,
};

// Each bench holds one information component and no links. A test links a source only to the
// inputs it cares about, so it can also check what an accessor gives for an unlinked input.
class InfoBench : public EngineBench {
public:
    InfoBench()
    {
        // The position in this list is the input number used throughout the tests: 3 is the
        // integer, 8 to 10 are the flags and the rest are texts.
        Catalogue().Define(kPluginInfo,
                           {ctString, ctString, ctString, ctInt, ctString, ctString, ctString, ctString,
                            ctBoolean, ctBoolean, ctBoolean, ctString},
                           {});
        Catalogue().Define(kStringSource, {}, {ctString});
        Catalogue().Define(kIntSource, {}, {ctInt});
        Catalogue().Define(kBoolSource, {}, {ctBoolean});
        info = Make<CInstVstPluginInfo>(kPluginInfo);
    }
    // The caller stores the value after the link is made and sends no trigger, so the tests rely
    // on the accessors reading their input at the time of the call.
    CValueInst* Feed(int input, int sourceType)
    {
        auto* source = Make<CValueInst>(sourceType);
        Link(source, 0, info, input);
        return source;
    }
    CValueInst* Text(int input, const char* text)
    {
        CValueInst* source = Feed(input, kStringSource);
        source->stringValue = text;
        return source;
    }

    CInstVstPluginInfo* info = nullptr;
};

TEST(VstPluginInfo, TheCategoryTextGivesItsIndexElseEffectOrInstrument)
{
    // Outer spaces and letter case do not matter. A text without an entry of its own falls back to
    // 19 if it contains "instrument" and to 0 if not. "fx|instrument|external" has an entry, 9,
    // and counts as an instrument although it starts with "fx".
    const struct {
        const char* text;
        int index;
        bool effect;
    } cases[] = {
        {" Fx|EQ ", 5, true},          {"INSTRUMENT|PIANO", 22, false}, {"my instrument", 19, false},
        {"reverb", 0, true},           {"", 0, true},                   {"Instrument|Synth", 24, false},
        {"Fx", 0, true},               {"fx|instrument|external", 9, false},
        {"Instrument|Synth|Sampler", 25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        InfoBench bench;
        bench.Text(0, c.text);
        EXPECT_EQ(bench.info->GetCategoryIndex(), c.index);
        EXPECT_EQ(bench.info->IsEffect(), c.effect);
    }
}

TEST(VstPluginInfo, TheClassIdParsesWithOrWithoutBracesAndOtherwiseIsZero)
{
    GUID expected;
    expected.Data1 = 0x00112233;
    expected.Data2 = 0x4455;
    expected.Data3 = 0x6677;
    // Data4 takes the last two groups of the text byte by byte, 8899 and then AABBCCDDEEFF,
    // whereas the first three groups are whole numbers.
    const uint8_t tail[8] = {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    std::copy(std::begin(tail), std::end(tail), expected.Data4);
    const struct {
        const char* text;
        bool parses;
    } cases[] = {
        {"  {{00112233-4455-6677-8899-AABBCCDDEEFF}} ", true},
        {"00112233-4455-6677-8899-aabbccddeeff", true},
        {"{00112233-4455-6677-8899-AABBCCDDEEFF", true},
        {"hello", false},
        {"", false},
        {"\t{00112233-4455-6677-8899-AABBCCDDEEFF}", false}, // only spaces are trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        InfoBench bench;
        bench.Text(5, c.text);
        EXPECT_EQ(bench.info->GetGuidInput5() == expected, c.parses);
        if (!c.parses) {
            // A text that does not parse must give a zeroed id, not one filled in part way.
            EXPECT_EQ(bench.info->GetGuidInput5(), GUID());
        }
    }
}

TEST(VstPluginInfo, EachAccessorReadsItsOwnInput)
{
    InfoBench bench;
    EXPECT_EQ(bench.info->GetIntInputText3(), ""); // unlinked: the export keeps its own
    bench.Feed(3, kIntSource)->intValue = 3;
    EXPECT_EQ(bench.info->GetIntInputText3(), "3");
    const char* texts[] = {"Name", "Vendor", "ABCD", "me@example.org", "https://example.org", "/plugins"};
    const int inputs[] = {1, 2, 4, 6, 7, 11};
    // Texts and input numbers are paired by position. All six texts differ, so an accessor that
    // read a neighbour's input would show up.
    for (int k = 0; k < 6; ++k)
        bench.Text(inputs[k], texts[k]);
    EXPECT_EQ(bench.info->GetStringInput1(), "Name");
    EXPECT_EQ(bench.info->GetInput2Text(), "Vendor");
    EXPECT_EQ(bench.info->GetInput4Text(), "ABCD");
    EXPECT_EQ(bench.info->GetInput6Text(), "me@example.org");
    EXPECT_EQ(bench.info->GetStringInput7(), "https://example.org");
    EXPECT_EQ(bench.info->GetStringInput11(), "/plugins");
    for (int input : {8, 9, 10}) {
        SCOPED_TRACE(input);
        // A fresh bench for each flag leaves the other two inputs unlinked. They must read false,
        // which shows that no accessor answers for another.
        InfoBench flags;
        flags.Feed(input, kBoolSource)->boolValue = true;
        EXPECT_EQ(flags.info->GetBoolInput8(), input == 8);
        EXPECT_EQ(flags.info->GetBoolInput9(), input == 9);
        EXPECT_EQ(flags.info->GetBoolInput10(), input == 10);
    }
}

} // namespace
