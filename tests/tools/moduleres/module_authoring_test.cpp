// The committed bodies of the built-in module resources are what the authoring program
// writes today, and the engine embeds them unchanged.
#include "engine/modules/ModuleResources.h"
#include "tools/moduleres/BuiltInModuleAuthoring.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// A file that can't be opened gives an empty vector, not an error, so callers check for empty
// before they compare.
std::vector<unsigned char> ReadBody(const char* name)
{
    std::ifstream in(std::string(CORVANE_MODULE_BODIES) + "/" + name, std::ios::binary);
    // istreambuf_iterator takes the raw bytes; formatted reading would drop those that look like
    // white space.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ModuleAuthoring, TheDezipBodyIsWhatTheAuthoringProgramWrites)
{
    const std::vector<unsigned char> committed = ReadBody("4005.module");
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(AuthorDezipModule(), committed)
        << "run corvane_author_modules tools/moduleres/bodies and commit the body";
    // Compares the embedded copy with the file as well, since a build could still hold an older
    // body.
    const auto embedded = FindModuleResource(4005);
    EXPECT_EQ(std::vector<unsigned char>(embedded.begin(), embedded.end()), committed);
}

TEST(ModuleAuthoring, EveryCommittedBodyIsWhatTheAuthoringProgramWritesAndIsEmbedded)
{
    const std::vector<AuthoredBody> bodies = AuthorAllModules();
    // 75 bodies in two runs of ids: indexes 0 to 5 are 4000 to 4005, and indexes 6 to 74 are 4500
    // to 4568.
    ASSERT_EQ(bodies.size(), 75u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(bodies[i].id, 4000 + i);
    for (size_t i = 6; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i].id, 4500 + i - 6);
    for (const AuthoredBody& body : bodies) {
        // Puts the id into each failure message, as the checks are the same for all bodies.
        SCOPED_TRACE(body.id);
        const std::vector<unsigned char> committed = ReadBody(body.file.c_str());
        ASSERT_FALSE(committed.empty());
        EXPECT_EQ(body.bytes, committed) << "run corvane_author_modules tools/moduleres/bodies and commit the body";
        const auto embedded = FindModuleResource(body.id);
        EXPECT_EQ(std::vector<unsigned char>(embedded.begin(), embedded.end()), committed);
    }
}

TEST(ModuleAuthoring, APortListThatNamesNoTypeIsRefused)
{
    // Each list must be refused with a runtime_error: a misspelt type, a count of zero, a
    // bracketed number and a comma between types.
    for (const char* list : {"Flot", "Int*0", "Float(3)", "Int,Int"}) {
        SCOPED_TRACE(list);
        RetiredModuleRow row{4999, "Bad", 0, 0, list};
        EXPECT_THROW(AuthorRetiredModule(row), std::runtime_error);
    }
}

} // namespace
