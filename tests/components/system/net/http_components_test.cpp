/*
 * Runs the HTTP get and post components against a local server whose handler picks an answer by
 * the request's path. The get tests tell images apart by their width alone, so a width shows at
 * once whether a new image was taken or the earlier one kept. The post tests compare the recorded
 * request with the expected bytes, then the answer text and the triggers on both outputs. Failures
 * are checked as closely as successes: a refused download leaves the image as it was, while a
 * refused post still fires both outputs.
 */
#include "components/system/net/CInstHttpGet.h"
#include "components/system/net/CInstHttpPost.h"
#include "engine/protocol/CLink.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageCodec.h"
#include "tests/components/system/net/HttpBench.h"
#include "tests/components/system/net/HttpTestServer.h"
#include "tests/components/system/net/NetworkBench.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

std::string PngBytes(int width)
{
    // GDI+ has to be started before the first bitmap is made, and this helper may run before any
    // component exists.
    Gdiplus::StartGdiplusForProcess();
    Gdiplus::Bitmap bitmap(width, 3);
    std::vector<BYTE> bytes;
    EXPECT_EQ(bitmap.Save(bytes, Gdiplus::PngCodecId), Gdiplus::Ok);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(HttpGet, DecodesWhatArrivesWholeAndKeepsThePreviousImageOtherwise)
{
    const std::string png = PngBytes(5);
    HttpTestServer server([&](const std::string& request) {
        if (request.find("GET /nolength") == 0)
            return HttpTestServer::Ok(png, false);
        // Status 206 is accepted like 200 and replaces the image, while the 404 below also carries
        // a valid PNG and must still be refused.
        if (request.find("GET /partial") == 0)
            return HttpTestServer::Ok(PngBytes(7), true, 206);
        if (request.find("GET /missing") == 0)
            return HttpTestServer::Ok(PngBytes(9), true, 404);
        if (request.find("GET /short") == 0) {
            HttpAnswer cut = HttpTestServer::Ok(png);
            // The header still promises the full length, so the connection closes with half the
            // body missing and the download counts as failed.
            cut.pieces[0].resize(png.size() / 2);
            return cut;
        }
        if (request.find("GET /redirect") == 0) {
            HttpAnswer moved = HttpTestServer::Ok("", true, 302);
            moved.head += "\r\nLocation: /nolength";
            return moved;
        }
        if (request.find("GET /tofile") == 0) {
            HttpAnswer moved = HttpTestServer::Ok("", true, 302);
            // A redirect from HTTP to a local file must not be followed; the download fails and
            // the image stays.
            moved.head += "\r\nLocation: file:///etc/hostname";
            return moved;
        }
        if (request.find("GET /huge") == 0) {
            HttpAnswer huge = HttpTestServer::Ok("", false);
            // 70 MiB without a length header: the client can't tell the size beforehand and has to
            // give up while the body streams in.
            huge.streamBytes = size_t(70) << 20;
            return huge;
        }
        return HttpTestServer::Ok(PngBytes(3));
    });
    GetRig rig;
    struct Case {
        const char* path;
        bool fires;
        UINT width; // of the image afterwards
    };
    // The rows depend on their order, since a failed download shows the width of the last good
    // one. "/missing" and "/short" keep the 7 of "/partial", and "/tofile" and "/huge" keep the 5
    // of "/redirect". A row put in between changes what the following failures must expect.
    const Case cases[] = {
        {"/length", true, 3},   {"/nolength", true, 5}, {"/partial", true, 7},
        {"/missing", false, 7}, {"/short", false, 7},   {"/length", true, 3},
        {"/redirect", true, 5}, {"/tofile", false, 5},  {"/huge", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(rig.Download(server.Url(c.path)), c.fires);
        EXPECT_TRUE(rig.finished);
        EXPECT_EQ(rig.Width(), c.width);
    }
    EXPECT_FALSE(rig.Download("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x"));
    struct stat info {};
    ASSERT_EQ(stat(rig.get->TempPath(), &info), 0);
    // The temporary file exists as long as the component does and is open to its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(HttpGet, ATriggerWhileBusyIsIgnoredAndDestructionStopsAStalledTransfer)
{
    HttpTestServer server([](const std::string&) {
        HttpAnswer stall;
        stall.stall = true;
        return stall;
    });
    CString temp;
    {
        GetRig rig;
        rig.url->stringValue = server.Url("/slow").c_str();
        rig.bench.Trigger(rig.get, 1);
        // Waiting for the recorded request makes sure the first transfer has reached the server
        // before the second trigger comes.
        ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() == 1; }));
        rig.bench.Trigger(rig.get, 1);
        EXPECT_TRUE(rig.get->IsBusy());
        // The path is copied out because the component is gone once the block ends. Leaving the
        // block also has to break off the transfer, which the server would otherwise hold open.
        temp = rig.get->TempPath();
    }
    EXPECT_EQ(server.Requests().size(), 1u);
    struct stat info {};
    EXPECT_NE(stat(temp, &info), 0); // the temporary file went with the component
}

TEST(HttpGet, BytesThatArriveBeforeTheFirstTickAreDecoded)
{
    HttpTestServer server([](const std::string&) { return HttpTestServer::Ok(PngBytes(4)); });
    GetRig rig;
    // No monitor tick runs here: the completion check takes the buffer itself.
    EXPECT_TRUE(rig.Download(server.Url("/x")));
    EXPECT_EQ(rig.Width(), 4u);
}

namespace {

std::string Body(const std::string& request)
{
    const size_t end = request.find("\r\n\r\n");
    // Text without a blank line gives an empty body; otherwise the 4 skips the two line ends.
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}

} // namespace

TEST(HttpPost, SendsEncodedPairsToTheNamedPortAndPath)
{
    HttpTestServer server([](const std::string&) {
        HttpAnswer answer = HttpTestServer::Ok(std::string(1000, 'r'));
        // Four pieces of 250 bytes replace the single one, so the length header of 1000 still fits
        // and the client has to join several writes.
        answer.pieces = {std::string(250, 'a'), std::string(250, 'b'), std::string(250, 'c'), std::string(250, 'd')};
        return answer;
    });
    PostRig rig;
    rig.names->strings = std::vector<CString>{"a", "b c", "x&y"};
    // The last value is one raw byte and must come out as %E4, so the encoding works on bytes and
    // does not convert to UTF-8 first. A space becomes %20, not a plus sign.
    rig.values->strings = std::vector<CString>{"1", "=", "\xE4"};
    const std::string address = "http://127.0.0.1:" + std::to_string(server.Port());
    const size_t fired = rig.success->triggers.size();
    EXPECT_TRUE(rig.Post(address, "p"));
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_EQ(request.find("POST /p HTTP/1.1\r\n"), 0u);
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_EQ(Body(request), "a=1&b%20c=%3D&x%26y=%E4");
    EXPECT_EQ(std::string(rig.post->R2L_GetString(0, 1).GetString()),
              std::string(250, 'a') + std::string(250, 'b') + std::string(250, 'c') + std::string(250, 'd'));
    ASSERT_EQ(rig.success->triggers.size(), fired + 1);
    // Both outputs fire under one trigger id, so what follows them sees a single event.
    EXPECT_EQ(rig.response->triggers.back().id, rig.success->triggers.back().id);

    // With three names and two values, only the complete pairs are sent and "x&y" is dropped.
    rig.values->strings = std::vector<CString>{"1", "2"};
    EXPECT_TRUE(rig.Post(address.substr(7), "/q"));
    EXPECT_EQ(Body(server.Requests().back()), "a=1&b%20c=2");
}

TEST(HttpPost, RefusedServersAndPathsPostNothingAndFireBoth)
{
    HttpTestServer server([](const std::string&) { return HttpTestServer::Ok("x"); });
    const std::string port = std::to_string(server.Port());
    PostRig rig;
    struct Case {
        std::string server;
        const char* path;
    };
    // Each row spoils one part: an empty server or path, a path, user, query or fragment mark
    // within the server, a blank or control character, a port of 0, above 65535 or with trailing
    // text, and a path with blanks or line ends. The last would otherwise add a header line of its
    // own.
    const Case cases[] = {
        {"", "/p"}, {"127.0.0.1:" + port, ""},
        {"127.0.0.1:" + port + "/x", "/p"}, {"user@127.0.0.1:" + port, "/p"},
        {"127.0.0.1?:" + port, "/p"}, {"127.0.0.1#:" + port, "/p"},
        {"127.0.0.1 :" + port, "/p"}, {"127.0.0.1\x01:" + port, "/p"},
        {"127.0.0.1:0", "/p"}, {"127.0.0.1:65536", "/p"}, {"127.0.0.1:" + port + "x", "/p"},
        {"127.0.0.1:" + port, "/a b"}, {"127.0.0.1:" + port, "/a\x01"}, {"127.0.0.1:" + port, "/a\r\nX: y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server + " " + c.path);
        const size_t fired = rig.success->triggers.size();
        EXPECT_FALSE(rig.Post(c.server, c.path));
        EXPECT_EQ(rig.success->triggers.size(), fired + 1);
        EXPECT_EQ(rig.response->triggers.size(), fired + 1);
        EXPECT_TRUE(rig.post->R2L_GetString(0, 1).IsEmpty());
    }
    // One check after all the rows: none of them may have reached the server.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpPost, AnAnswerAboveTheCapFailsWithWhatWasRead)
{
    HttpTestServer server([](const std::string&) {
        HttpAnswer big = HttpTestServer::Ok("", false);
        // One chunk more than the cap, so the limit is crossed whether or not the headers are
        // counted in.
        big.streamBytes = CInstHttpPost::kMaxResponseBytes + 65536;
        return big;
    });
    PostRig rig;
    EXPECT_FALSE(rig.Post("127.0.0.1:" + std::to_string(server.Port()), "/"));
    // The text is cut exactly at the cap and stays readable, although the post as a whole answers
    // false.
    EXPECT_EQ(size_t(rig.post->R2L_GetString(0, 1).GetLength()), CInstHttpPost::kMaxResponseBytes);
}
