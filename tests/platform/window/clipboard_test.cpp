// The clipboard over the headless store that stands for the display server: what another
// program reads of ours, what we read of another's, and the order of calls it insists on.
#include "WindowTestSupport.h"

#include "platform/window/Clipboard.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class ClipboardTest : public HeadlessWindowTest {
protected:
    HeadlessClipboard& Store() { return backend->Clipboards(); }
    // Opens, reads and closes in one go, so it must run while the clipboard is closed: a second
    // Open fails, and that would come back as nullopt, just like a clipboard with no text.
    static std::optional<std::string> ReadText()
    {
        if (!Clipboard::Open())
            return std::nullopt;
        std::optional<std::string> text = Clipboard::Get(CF_TEXT);
        Clipboard::Close();
        return text;
    }
};

TEST_F(ClipboardTest, OurTextReachesAnotherProgramAsUtf8WithBareLineEnds)
{
    struct Case {
        const char* name;
        std::string ours;   // Windows-1252 with "\r\n"
        std::string theirs; // UTF-8 with '\n'
        std::string readBack;
    };
    // In Windows-1252 the byte E9 is U+00E9, which UTF-8 writes as C3 A9, and 80 is the euro sign
    // U+20AC, written E2 82 AC. The round trip is not always byte for byte: a lone CR goes out as
    // '\n' and comes back as "\r\n".
    const std::vector<Case> cases = {
        {"plain", "0.25", "0.25", "0.25"},
        {"line ends", "one\r\ntwo\r\n", "one\ntwo\n", "one\r\ntwo\r\n"},
        {"a lone CR is a line end too", "a\rb", "a\nb", "a\r\nb"},
        {"the code page's upper half", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hands ownership away before each case, so OwnedByUs and the text below can only come
        // from this case's SetText and not from the one before.
        Store().GiveToOther("before");
        ASSERT_TRUE(Clipboard::SetText(c.ours));
        EXPECT_TRUE(Store().OwnedByUs());
        EXPECT_EQ(Store().TextForOther(), c.theirs);
        EXPECT_EQ(ReadText(), c.readBack) << "we read back what we set, line ends as ours";
    }
}

TEST_F(ClipboardTest, AnotherProgramsTextReadsAsTheCodePageWithCrLf)
{
    struct Case {
        const char* name;
        std::string theirs;
        std::optional<std::string> ours;
    };
    // One '?' stands for one character, not one byte: the three bytes E2 98 83 and the four bytes
    // F0 9F 8E B9 each become a single mark. Text one byte over the limit is refused whole, not
    // cut down to fit.
    const std::vector<Case> cases = {
        {"line ends", "a\nb\n", "a\r\nb\r\n"},
        {"their CR LF stays one line end", "a\r\nb", "a\r\nb"},
        {"characters the code page has", "\xC3\xA9\xE2\x82\xAC", "\xE9\x80"},
        {"characters it has not become '?'", "x\xE2\x98\x83y\xF0\x9F\x8E\xB9", "x?y?"},
        {"at the limit", std::string(kClipboardReadLimit, 'z'), std::string(kClipboardReadLimit, 'z')},
        {"over the limit is refused", std::string(kClipboardReadLimit + 1, 'z'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().GiveToOther(c.theirs);
        EXPECT_FALSE(Store().OwnedByUs());
        ASSERT_TRUE(Clipboard::Open());
        // Holds for the over-limit case too, so an available format is no promise that Get returns
        // a value.
        EXPECT_TRUE(Clipboard::IsFormatAvailable(CF_TEXT));
        EXPECT_EQ(Clipboard::Get(CF_TEXT), c.ours);
        EXPECT_TRUE(Clipboard::Close());
    }
    // Nullopt offers no text at all, which differs from offering an empty string. The availability
    // check that follows runs with the clipboard closed.
    Store().GiveToOther(std::nullopt);
    EXPECT_FALSE(Clipboard::IsFormatAvailable(CF_TEXT));
    EXPECT_EQ(ReadText(), std::nullopt) << "no text offered";
}

TEST_F(ClipboardTest, NamedFormatsKeepTheirBytesAndTheirIds)
{
    const UINT clip = Clipboard::RegisterFormat("Corvane test clipping");
    EXPECT_GE(clip, kFirstNamedClipboardFormat);
    EXPECT_EQ(Clipboard::RegisterFormat("Corvane test clipping"), clip) << "one id a name";
    EXPECT_NE(Clipboard::RegisterFormat("Corvane test picture"), clip);
    // Zero is the answer for a name that cannot be registered, so it never serves as a format id.
    EXPECT_EQ(Clipboard::RegisterFormat(""), 0u);

    // The length is passed because the bytes hold a NUL; built from the literal alone, the string
    // would end after "\r\n".
    const std::string bytes("\r\n\0\xFF", 4);
    ASSERT_TRUE(Clipboard::Open());
    ASSERT_TRUE(Clipboard::Empty());
    ASSERT_TRUE(Clipboard::Set(clip, bytes));
    // A second Set within the same Open and Empty adds a format beside the first, and both are
    // offered after Close.
    ASSERT_TRUE(Clipboard::Set(CF_TEXT, "t"));
    ASSERT_TRUE(Clipboard::Close());
    EXPECT_EQ(Store().NamedForOther("Corvane test clipping"), bytes) << "unchanged, line ends and all";
    EXPECT_EQ(Store().TextForOther(), "t");

    // The id registered above must still find the format by its name now that another program owns
    // the clipboard.
    Store().GiveToOther(std::nullopt, {{"Corvane test clipping", "theirs"}});
    ASSERT_TRUE(Clipboard::Open());
    EXPECT_TRUE(Clipboard::IsFormatAvailable(clip));
    EXPECT_FALSE(Clipboard::IsFormatAvailable(CF_TEXT));
    EXPECT_EQ(Clipboard::Get(clip), "theirs");
    EXPECT_EQ(Clipboard::Get(0xBEEF), std::nullopt) << "a format nobody registered";
    Clipboard::Close();
}

TEST_F(ClipboardTest, OurImageIsOfferedAsPngAndAnotherProgramsIsReadAsPngElseBmp)
{
    // Thirteen bytes: the eight of the PNG signature, a NUL and four letters. It is no decodable
    // picture, so the bytes have to pass through Set untouched.
    const std::string png("\x89PNG\r\n\x1a\n\0ours", 13);
    ASSERT_TRUE(Clipboard::Open());
    ASSERT_TRUE(Clipboard::Empty());
    ASSERT_TRUE(Clipboard::Set(CF_BITMAP, png));
    ASSERT_TRUE(Clipboard::Close());
    EXPECT_EQ(Store().NamedForOther("image/png"), png);
    EXPECT_EQ(Store().TextForOther(), std::nullopt);

    struct Case {
        const char* name;
        std::map<std::string, std::string> theirs;
        std::optional<std::string> read;
    };
    // The map is ordered by name, so "image/bmp" comes ahead of "image/png"; taking the first
    // entry found would fail the case that has both.
    const std::vector<Case> cases = {
        {"PNG", {{"image/png", "p"}}, "p"},
        {"BMP", {{"image/bmp", "b"}}, "b"},
        {"PNG before BMP", {{"image/bmp", "b"}, {"image/png", "p"}}, "p"},
        {"another image type", {{"image/jpeg", "j"}}, std::nullopt},
        {"too big", {{"image/png", std::string(kClipboardReadLimit + 1, 'x')}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().GiveToOther(std::nullopt, c.theirs);
        ASSERT_TRUE(Clipboard::Open());
        // The std::string makes this compare characters; two plain literals would compare as
        // pointers. The picture that is too big still counts as available, although Get refuses
        // it.
        EXPECT_EQ(Clipboard::IsFormatAvailable(CF_BITMAP), c.name != std::string("another image type"));
        EXPECT_EQ(Clipboard::Get(CF_BITMAP), c.read);
        EXPECT_FALSE(Clipboard::IsFormatAvailable(CF_TEXT));
        Clipboard::Close();
    }
}

TEST_F(ClipboardTest, CallsOutOfOrderFailAndChangeNothing)
{
    Store().GiveToOther("theirs");
    EXPECT_FALSE(Clipboard::Empty()) << "not open";
    EXPECT_FALSE(Clipboard::Set(CF_TEXT, "x"));
    EXPECT_FALSE(Clipboard::Close());
    ASSERT_TRUE(Clipboard::Open());
    EXPECT_FALSE(Clipboard::Open()) << "open once at a time";
    EXPECT_FALSE(Clipboard::Set(CF_TEXT, "x")) << "Set only after Empty";
    // Succeeds because the refused second Open and the refused Set left the first Open in force.
    EXPECT_TRUE(Clipboard::Close());
    EXPECT_FALSE(Store().OwnedByUs()) << "a Close without Empty takes nothing";
    EXPECT_EQ(Store().TextForOther(), "theirs");

    ASSERT_TRUE(Clipboard::Open());
    ASSERT_TRUE(Clipboard::Empty());
    // Empty shows on our side at once, before Close; the store is checked only after Close.
    EXPECT_FALSE(Clipboard::IsFormatAvailable(CF_TEXT)) << "emptied";
    ASSERT_TRUE(Clipboard::Close());
    EXPECT_TRUE(Store().OwnedByUs());
    EXPECT_EQ(Store().TextForOther(), std::nullopt) << "Empty alone takes the clipboard with nothing in it";
}

} // namespace
