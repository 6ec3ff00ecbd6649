// Every seed of the colouring fuzz targets through their checks, so that the plain build
// holds the colourers to the translator and the assembler on every instruction form.
#include "tests/toolbox/codeeditor/ColourDifferential.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> SeedsIn(const char* folder)
{
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        seeds.push_back(entry.path());
    return seeds;
}

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ColourSeeds, DspSeedsColourAsTheTranslatorParses)
{
    const auto seeds = SeedsIn(CORVANE_COLOUR_DSP_SEEDS);
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        EXPECT_EQ(colour_differential::CheckDsp(Read(seed)), "") << seed.filename();
}

TEST(ColourSeeds, AssemblerSeedsColourAsTheAssemblerParsesForBothArchitectures)
{
    const auto seeds = SeedsIn(CORVANE_COLOUR_ASM_SEEDS);
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        const std::string text = Read(seed);
        for (int architecture : {2, 1})
            EXPECT_EQ(colour_differential::CheckAsm(text, architecture), "")
                << seed.filename() << " architecture " << architecture;
    }
}

} // namespace
