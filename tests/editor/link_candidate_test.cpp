// A proposed link: equal by its components and connectors alone, and placed at its two
// connectors at a zoom.
#include "editor/CLinkCandidate.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPart = 962; // in: Float at (0, 2); out: Float at (4, 1)

// Every test starts with kPart defined, so bench.Create(kPart) has a type to build from. Members
// are destroyed in reverse order, so the bench goes before the settings and the run mode are put
// back.
class LinkCandidateTest : public ::testing::Test {
protected:
    void SetUp() override { bench.Catalogue().Define(kPart, {{ctFloat, "", 0, 2}}, {{ctFloat, "", 4, 1}}); }

    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(LinkCandidateTest, CandidatesAreEqualByComponentsAndConnectorsWhateverTheirHighlight)
{
    const CInstHandle a(bench.Create(kPart)), b(bench.Create(kPart, nullptr, 10, 0));
    CInstHandle flashed = a;
    flashed.highlight = 1;
    const CLinkCandidate empty;
    EXPECT_EQ(empty.GetFromConnector(), -1);
    EXPECT_EQ(empty.GetToConnector(), -1);
    EXPECT_TRUE(empty.GetFrom().IsEmpty() && empty.GetTo().IsEmpty());
    struct Case {
        const char* name;
        CLinkCandidate left, right;
        bool equal;
    };
    // Each row is compared both ways round, so an equality that looked at one side's fields alone
    // would show up.
    const Case cases[] = {
        {"two empty ones", {}, {}, true},
        {"empty and a named one", {}, {a, 1, b, 0}, false},
        {"only a highlight byte differs", {a, 1, b, 0}, {flashed, 1, b, 0}, true},
        {"another start component", {a, 1, b, 0}, {b, 1, b, 0}, false},
        {"another end component", {a, 1, b, 0}, {a, 1, a, 0}, false},
        {"another output", {a, 1, b, 0}, {a, 2, b, 0}, false},
        {"another input", {a, 1, b, 0}, {a, 1, b, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
    }
}

TEST_F(LinkCandidateTest, ItsEndsAreItsConnectorsAtTheZoom)
{
    const CInstHandle a(bench.Create(kPart, nullptr, 3, 5)), b(bench.Create(kPart, nullptr, 20, 6));
    const CLinkCandidate candidate(a, 1, b, 0);
    // Ends are (component + connector) * zoom. From a: ((3 + 4) * 8, (5 + 1) * 8) = (56, 48). To
    // b: ((20 + 0) * 8, (6 + 2) * 8) = (160, 64).
    const Gdiplus::PointF from = candidate.GetFromPosition(8), to = candidate.GetToPosition(8);
    EXPECT_EQ(from.X, 56);
    EXPECT_EQ(from.Y, 48);
    EXPECT_EQ(to.X, 160);
    EXPECT_EQ(to.Y, 64);
    // Connector 5 does not exist on a, and connector 1 of b is its output, which would lie at Y (6
    // + 1) * 8 = 56. Neither can be that end of a link, so both give 0.
    const CLinkCandidate nowhere(a, 5, b, 1);
    EXPECT_EQ(nowhere.GetFromPosition(8).X, 0);
    EXPECT_EQ(nowhere.GetToPosition(8).Y, 0);
    EXPECT_EQ(CLinkCandidate().GetFromPosition(8).X, 0);
}

} // namespace
