// The hyperlink control on a headless window: the pointing hand over it, its text in the
// link colour, a click that hands the link (its text while no link is set) to a recording
// desktop opener first on PATH and then shows the visited colour, and an opener that is
// not there leaving it unvisited.
#include "components/gui/draw/CStaticLink.h"
#include "platform/window/CursorTable.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr uint32_t kBlue = 0x0000FF, kPurple = 0x800080;

class StaticLinkTest : public HeadlessWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok); }
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        std::filesystem::create_directories(folder.Path() / "bin");
        ASSERT_EQ(mkfifo((folder / "opened").c_str(), 0600), 0);
        // Open before the opener can: the opener's write then waits for no reader.
        fifo = open((folder / "opened").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifo, 0);
        link.SetWindowText("https://example.org/a page");
        ASSERT_TRUE(link.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {10, 10, 210, 30}));
        SyncAndDispatch();
    }
    void TearDown() override
    {
        link.DestroyWindow();
        if (fifo >= 0)
            close(fifo);
        HeadlessWindowTest::TearDown();
    }
    // A recording opener first on PATH: it writes its arguments to the pipe.
    void InstallOpener()
    {
        const std::string opener = folder / "bin/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf 'arg:%s\\n' \"$@\" > '" << (folder / "opened") << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    // What the opener wrote, once it has closed the pipe; empty when it never opened it.
    std::string Opened() const
    {
        std::string text;
        pollfd p{fifo, POLLIN, 0};
        char buffer[256];
        while (poll(&p, 1, 30000) > 0) {
            const ssize_t n = read(fifo, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, size_t(n));
        }
        return text;
    }
    void Click()
    {
        const POINT at{100 + 10 + 20, 50 + 10 + 10}; // on the text, in screen pixels
        backend->MoveTo(at, 10);
        backend->Button(1, true, 20);
        backend->Button(1, false, 30);
        SyncAndDispatch();
    }
    int Count(uint32_t rgb) const
    {
        int count = 0;
        for (uint32_t p : backend->Picture(host))
            count += (p & 0xFFFFFF) == rgb;
        return count;
    }

    ScratchFolder folder{"corvane-link"};
    ScopedEnvironmentVariable path{"PATH", folder / "bin"};
    int fifo = -1;
    CStaticLink link;
};

TEST_F(StaticLinkTest, AClickOpensTheWindowTextAndTheLinkThenShowsTheVisitedColour)
{
    EXPECT_EQ(backend->CursorShape(), CursorShapeFor(CStaticLink::kHandCursor).value_or(0)) << "the pointing hand";
    EXPECT_GT(Count(kBlue), 10) << "the text in the link colour";
    EXPECT_EQ(Count(kPurple), 0);
    InstallOpener();
    Click();
    EXPECT_EQ(Opened(), "arg:https://example.org/a page\n") << "the window text, as one argument";
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(link.GetLink(), CString("https://example.org/a page"));
    EXPECT_GT(Count(kPurple), 10) << "the visited colour";
    EXPECT_EQ(Count(kBlue), 0);
}

TEST_F(StaticLinkTest, ASetLinkIsOpenedInsteadOfTheText)
{
    InstallOpener();
    link.SetLink("/a folder/notes.txt");
    Click();
    EXPECT_EQ(Opened(), "arg:/a folder/notes.txt\n");
    EXPECT_TRUE(link.IsVisited());
}

TEST_F(StaticLinkTest, WithoutAnOpenerTheLinkStaysUnvisited)
{
    Click(); // PATH holds only the empty folder
    EXPECT_FALSE(link.IsVisited());
    EXPECT_GT(Count(kBlue), 10);
    EXPECT_EQ(Count(kPurple), 0);
}

} // namespace
