/*
 * Runs DecodeUriList over a table of lists and compares the resulting paths, their number and
 * their order included.
 */
#include "platform/window/UriList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An entry that names no local file is dropped without spoiling its neighbours. Escapes are read
// as UTF-8 and then become single code page bytes: %C3%A9 turns into E9 and %E2%82%AC into 80. A
// bare ? ends the path, whereas %3F is part of the name.
TEST(UriList, OnlyLocalFileUrisBecomePathsPercentDecodedIntoTheCodePage)
{
    struct Case {
        std::string list;
        std::vector<CString> paths;
    };
    const std::string longName(kMaxDroppedPath - 1, 'a'); // with its slash: the longest taken
    const Case cases[] = {
        {"file:///home/u/a.wav\r\nfile:///home/u/b.txt\r\n", {"/home/u/a.wav", "/home/u/b.txt"}},
        {"file:///a.wav\nfile:///b.wav", {"/a.wav", "/b.wav"}},
        {"# a comment\r\nfile://localhost/x/y.wav\r\n\r\n", {"/x/y.wav"}},
        {"FILE://LOCALHOST/x.wav", {"/x.wav"}},
        {"file:/short/form.wav", {"/short/form.wav"}},
        {"file://otherhost/x.wav\r\nhttp://example.invalid/x.wav\r\nfile://localhostx/y", {}},
        {"file:///with%20space/%41.wav", {"/with space/A.wav"}},
        {"file:///caf%C3%A9/%E2%82%AC.wav", {"/caf\xE9/\x80.wav"}},
        // Characters the code page cannot hold exactly, bad escapes and NULs name no file.
        {"file:///%E4%B8%AD.wav\r\nfile:///ok.wav", {"/ok.wav"}},
        {"file:///%FF.wav\r\nfile:///bad%2.wav\r\nfile:///bad%zz\r\nfile:///nul%00x", {}},
        {"file:///a%3F.wav?query#frag", {"/a?.wav"}},
        {"file:///" + longName, {CString(("/" + longName).c_str())}},
        {"file:///" + longName + "b", {}},
        {"", {}},
        {"file://", {}},
    };
    for (const Case& c : cases) {
        // Cut short because the lists at the length limit would flood a failure message.
        SCOPED_TRACE(c.list.substr(0, 80));
        EXPECT_EQ(DecodeUriList(c.list), c.paths);
    }
}

} // namespace
