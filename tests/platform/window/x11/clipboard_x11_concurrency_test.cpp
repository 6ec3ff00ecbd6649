// The clipboard on the X server with another program on its own connection and thread:
// what it reads of ours in each of the text targets, what we read of its, and texts too
// big for one request, in INCR steps both ways. Threaded: the other program answers
// while our side waits in its modal loop.
#include "../WindowTestSupport.h"
#include "XvfbServer.h"

#include "platform/window/Clipboard.h"
#include "platform/window/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace {

// Another program: its own connection and a thread that owns the clipboard or reads it.
class OtherClient {
public:
    // Without a display the object stays unconnected, and the tests assert Connected before they
    // start a thread.
    OtherClient()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        // Reading in INCR steps waits for property changes on this window, which the server
        // reports only to clients that selected them.
        XSelectInput(m_display, m_window, PropertyChangeMask);
        m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
        m_property = XInternAtom(m_display, "OTHER_CLIPBOARD", False);
        XSync(m_display, False);
    }
    ~OtherClient()
    {
        // The order matters: the thread uses the connection until it is joined, so the window and
        // display go last. NextEvent sees the flag within about 20 ms.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display) {
            XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }
    bool Connected() const { return m_display != nullptr; }

    // Takes the clipboard (once owned, the future is ready) and answers until destroyed.
    // latin1: it offers STRING only.
    std::future<void> Own(std::string data, bool latin1 = false)
    {
        return OwnAs(std::move(data), latin1 ? "STRING" : "UTF8_STRING");
    }

    // Owns the clipboard offering the data as this one target.
    std::future<void> OwnAs(std::string data, const char* target)
    {
        // Shared with the thread, because this method returns before the promise is set.
        auto owned = std::make_shared<std::promise<void>>();
        std::future<void> ready = owned->get_future();
        // Interned before the thread starts, since from then on the connection is the thread's
        // until the destructor has joined it.
        const Atom offered = XInternAtom(m_display, target, False);
        m_thread = std::thread([this, data = std::move(data), offered, owned] {
            XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
            // The round trip makes the server handle the ownership before the future turns ready,
            // so a read that waited for it finds this owner.
            XSync(m_display, False);
            owned->set_value();
            Serve(data, offered);
        });
        return ready;
    }

    // Reads the clipboard as target, taking INCR steps; the answer's type and bytes.
    std::future<std::optional<std::pair<std::string, std::string>>> Read(const char* target)
    {
        auto result = std::make_shared<std::promise<std::optional<std::pair<std::string, std::string>>>>();
        auto future = result->get_future();
        // The thread keeps the bare pointer, so target must outlive it; the tests pass string
        // literals.
        m_thread = std::thread([this, target, result] { result->set_value(ReadOnThread(target)); });
        return future;
    }

    // Runs a clipboard manager: once owned (the first future), it answers a SAVE_TARGETS
    // request by reading the clipboard's UTF-8 text (the second), as managers keep a copy
    // of what a program that ends owned.
    std::pair<std::future<void>, std::future<std::optional<std::string>>> ManageClipboard()
    {
        auto owned = std::make_shared<std::promise<void>>();
        auto saved = std::make_shared<std::promise<std::optional<std::string>>>();
        auto futures = std::make_pair(owned->get_future(), saved->get_future());
        m_thread = std::thread([this, owned, saved] {
            XSetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD_MANAGER", False), m_window, CurrentTime);
            XSync(m_display, False);
            owned->set_value();
            XEvent x;
            while (NextEvent(x) && !(x.type == SelectionRequest &&
                                     x.xselectionrequest.target == XInternAtom(m_display, "SAVE_TARGETS", False))) {
            }
            // The loop also ends on a stop, when x may hold no request. The promise is still set,
            // so a waiting caller gets an empty result instead of a broken promise.
            if (m_stop) {
                saved->set_value(std::nullopt);
                return;
            }
            const XSelectionRequestEvent request = x.xselectionrequest;
            // The requestor is still waiting for its reply here and must serve this read
            // meanwhile. The reply goes out after the copy is made, because the requestor may end
            // once it has it.
            const std::optional<std::pair<std::string, std::string>> text = ReadOnThread("UTF8_STRING");
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.property = request.property;
            reply.xselection.time = request.time;
            XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
            XFlush(m_display);
            saved->set_value(text ? std::optional<std::string>(text->second) : std::nullopt);
        });
        return futures;
    }

    // Takes the clipboard (once owned, the future is ready) and answers no request: at the
    // first, onRequest runs on this program's thread.
    std::future<void> OwnSilently(std::function<void()> onRequest)
    {
        auto owned = std::make_shared<std::promise<void>>();
        std::future<void> ready = owned->get_future();
        m_thread = std::thread([this, owned, onRequest = std::move(onRequest)] {
            XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
            XSync(m_display, False);
            owned->set_value();
            XEvent x;
            // Ends at the first request or on a stop; the check below keeps a stop from running
            // onRequest.
            while (NextEvent(x) && x.type != SelectionRequest) {
            }
            if (!m_stop)
                onRequest();
        });
        return ready;
    }

private:
    // Returns true with an event in x, and false on a stop with x untouched, so callers check
    // m_stop before they look at x. XNextEvent would block with nothing queued and hang the
    // destructor's join, hence XPending first. It also has to come before poll, as events Xlib has
    // already read no longer make the socket readable.
    bool NextEvent(XEvent& x)
    {
        while (!m_stop) {
            if (XPending(m_display) > 0) {
                XNextEvent(m_display, &x);
                return true;
            }
            pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
            poll(&wait, 1, 20); // only to look at the stop flag now and then
        }
        return false;
    }

    // Answers requests as the selection's owner until stopped. Data up to 100000 bytes goes in one
    // property, larger data in INCR steps. There is one set of transfer state, so one stepwise
    // transfer runs at a time, and a new one replaces it.
    void Serve(const std::string& data, Atom offered)
    {
        const Atom targets = XInternAtom(m_display, "TARGETS", False);
        const Atom incr = XInternAtom(m_display, "INCR", False);
        std::string pending;
        size_t sent = 0;
        Window incrTo = 0;
        Atom incrProperty = 0, incrType = 0;
        for (XEvent x; NextEvent(x);) {
            // The requestor deletes the property to ask for the next step. For 300001 bytes that
            // gives 73 steps of 4096, one of 993, and then an empty one that marks the end.
            if (x.type == PropertyNotify && x.xproperty.window == incrTo && x.xproperty.atom == incrProperty &&
                x.xproperty.state == PropertyDelete) {
                const size_t n = std::min<size_t>(4096, pending.size() - sent);
                XChangeProperty(m_display, incrTo, incrProperty, incrType, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(pending.data() + sent), int(n));
                sent += n;
                // Forgetting the requestor after the empty step keeps its deletion of that step
                // from being answered with yet another.
                if (n == 0)
                    incrTo = 0;
                XFlush(m_display);
                continue;
            }
            if (x.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent& r = x.xselectionrequest;
            Atom property = r.property;
            if (r.target == targets) {
                // Xlib takes format 32 data as an array of long, even where long has 64 bits, so a
                // 32-bit element type would be misread.
                const long list[] = {long(targets), long(offered)};
                XChangeProperty(m_display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list), 2);
            } else if (r.target == offered && data.size() > 100000) {
                // Must come before the INCR property is written, or the deletion that starts the
                // transfer could go unreported. Event masks are kept per client, so the
                // requestor's own selection is unaffected.
                XSelectInput(m_display, r.requestor, PropertyChangeMask);
                const long size = long(data.size());
                XChangeProperty(m_display, r.requestor, property, incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                pending = data, sent = 0, incrTo = r.requestor, incrProperty = property, incrType = offered;
            } else if (r.target == offered) {
                XChangeProperty(m_display, r.requestor, property, offered, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
            } else {
                // A reply with no property tells the requestor that the target is refused.
                property = None;
            }
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.property = property;
            reply.xselection.time = r.time;
            // Sent after the property is written, so the data is in place when the requestor hears
            // of it. With an empty event mask the event goes to the client that created the
            // window.
            XSendEvent(m_display, r.requestor, False, NoEventMask, &reply);
            XFlush(m_display);
        }
    }

    // The property's type and bytes, deleting it.
    std::pair<Atom, std::string> Take()
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 64 MiB comes in one call. Deleting matters
        // beyond tidiness: in an INCR transfer it is the signal for the next step.
        XGetWindowProperty(m_display, m_window, m_property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        std::string bytes;
        if (data) {
            // Format 32 items arrive as longs, so six atoms take 48 bytes where long has 8; format
            // 8 gives one byte per item.
            bytes.assign(reinterpret_cast<const char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
            XFree(data);
        }
        return {type, bytes};
    }

    // Runs on the client's thread, as it consumes events from the shared queue and drops those it
    // does not wait for. An empty result means the owner refused or the client was stopped.
    std::optional<std::pair<std::string, std::string>> ReadOnThread(const char* target)
    {
        XConvertSelection(m_display, m_clipboard, XInternAtom(m_display, target, False), m_property, m_window,
                          CurrentTime);
        XFlush(m_display);
        XEvent x;
        while (NextEvent(x) && x.type != SelectionNotify) {
        }
        // The stop is tested first because x may not hold a SelectionNotify then.
        if (m_stop || x.xselection.property == None)
            return std::nullopt;
        auto [type, bytes] = Take();
        if (type == XInternAtom(m_display, "INCR", False)) {
            // The INCR property holds a size, not text. Taking it has already deleted it, which
            // asks the owner for the first step.
            bytes.clear();
            for (;;) {
                // The state check skips the events caused by our own deletions. The event for the
                // INCR property itself came before the SelectionNotify and was dropped by the loop
                // above.
                while (NextEvent(x) && !(x.type == PropertyNotify && x.xproperty.state == PropertyNewValue &&
                                         x.xproperty.atom == m_property)) {
                }
                if (m_stop)
                    return std::nullopt;
                auto [stepType, step] = Take();
                // The type reported is that of the steps, not INCR, and the last assignment comes
                // from the empty one that ends the transfer.
                type = stepType;
                if (step.empty())
                    break;
                bytes += step;
            }
        }
        // The name is returned rather than the atom, so tests can compare it as text; Xlib
        // allocates it.
        char* name = XGetAtomName(m_display, type);
        std::pair<std::string, std::string> out{name ? name : "", bytes};
        if (name)
            XFree(name);
        return out;
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_clipboard = 0, m_property = 0;
    // Set by the test's thread and read by the client's, hence atomic.
    std::atomic<bool> m_stop{false};
    // Each object runs one thread at most: assigning over a joinable std::thread terminates the
    // program. Tests therefore make a new client for each role.
    std::thread m_thread;
};

XvfbServer& Server() { return SharedXvfbServer(); }

class X11ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because starting the server sets DISPLAY, which later connections read. A
        // skip or failure here returns from SetUp before the window layer is asked for.
        REQUIRE_XVFB(Server());
        ASSERT_NE(WindowLayer::Get(), nullptr);
    }

    // Serves our side until the other program has its answer; the bound only a hang meets.
    template <class T>
    T Await(std::future<T>& answer)
    {
        // Our side answers from this thread, so blocking on the future at once would leave the
        // other program without its data. Waits of 1 ms alternate with dispatching instead.
        for (int i = 0; i < 60'000 && answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready; ++i)
            SyncAndDispatch();
        return answer.get();
    }

    // Empty both when the clipboard cannot be opened and when it holds no text.
    static std::optional<std::string> ReadText()
    {
        if (!Clipboard::Open())
            return std::nullopt;
        std::optional<std::string> text = Clipboard::Get(CF_TEXT);
        Clipboard::Close();
        return text;
    }

    // As a member, the guard spans SetUp and the whole test body.
    UiLockGuard ui;
};

TEST_F(X11ClipboardTest, AnotherProgramReadsOurTextInEachTextTarget)
{
    struct Case {
        const char* target;
        std::string type;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"UTF8_STRING", "UTF8_STRING", "one\ntwo caf\xC3\xA9 \xE2\x82\xAC"},
        {"text/plain;charset=utf-8", "text/plain;charset=utf-8", "one\ntwo caf\xC3\xA9 \xE2\x82\xAC"},
        {"TEXT", "UTF8_STRING", "one\ntwo caf\xC3\xA9 \xE2\x82\xAC"},
        {"STRING", "STRING", "one\ntwo caf\xE9 ?"},
    };
    // In the code page E9 is é and 80 is the euro sign. The UTF-8 targets get both as multi-byte
    // sequences; STRING is Latin-1, which has no euro, so a question mark stands in. CR LF goes
    // out as a bare LF.
    ASSERT_TRUE(Clipboard::SetText("one\r\ntwo caf\xE9 \x80"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        OtherClient other;
        ASSERT_TRUE(other.Connected());
        auto answer = other.Read(c.target);
        const auto got = Await(answer);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->first, c.type);
        EXPECT_EQ(got->second, c.bytes);
    }
    OtherClient other;
    auto targets = other.Read("TARGETS");
    const auto got = Await(targets);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first, "ATOM");
    // Take returns format 32 items as longs, so dividing by that size gives the number of atoms.
    EXPECT_EQ(got->second.size() / sizeof(long), 6u) << "TARGETS, TIMESTAMP, three UTF-8 names and STRING";
}

TEST_F(X11ClipboardTest, WeReadAnotherProgramsTextAsTheCodePageWithCrLf)
{
    struct Case {
        const char* name;
        std::string theirs;
        bool latin1;
        std::string ours;
    };
    // Above the 100000 bytes at which Serve changes to INCR steps.
    const std::string big(300'000, 'q');
    const std::vector<Case> cases = {
        {"UTF-8", "a\nb \xC3\xA9\xE2\x98\x83", false, "a\r\nb \xE9?"},
        {"STRING only", "caf\xE9\n", true, "caf\xE9\r\n"},
        {"in INCR steps", big + "\n", false, big + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OtherClient other;
        ASSERT_TRUE(other.Connected());
        // Taking ownership needs nothing from our side, so a plain wait is enough; the thread then
        // serves the read while Get waits.
        other.Own(c.theirs, c.latin1).wait();
        ASSERT_TRUE(Clipboard::Open());
        EXPECT_TRUE(Clipboard::IsFormatAvailable(CF_TEXT));
        EXPECT_EQ(Clipboard::Get(CF_TEXT), c.ours);
        Clipboard::Close();
    }
}

TEST_F(X11ClipboardTest, OurTextTooBigForOneRequestGoesInSteps)
{
    // Three full steps and 17 bytes, so a short last step is covered too.
    const std::string big(3 * X11Clipboard::kStepBytes + 17, 'z');
    ASSERT_TRUE(Clipboard::SetText(big));
    OtherClient other;
    ASSERT_TRUE(other.Connected());
    auto answer = other.Read("UTF8_STRING");
    const auto got = Await(answer);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first, "UTF8_STRING");
    EXPECT_EQ(got->second, big);
    EXPECT_EQ(ReadText(), big) << "ours, read without the server";
}

TEST_F(X11ClipboardTest, OurImageIsOfferedAsPngAndAnotherProgramsIsReadAsPngOrBmp)
{
    // The length is given because the data holds a zero byte, at which a plain string literal
    // would be cut short.
    const std::string png("\x89PNG\r\n\x1a\n\0ours", 13);
    ASSERT_TRUE(Clipboard::Open());
    ASSERT_TRUE(Clipboard::Empty());
    ASSERT_TRUE(Clipboard::Set(CF_BITMAP, png));
    ASSERT_TRUE(Clipboard::Close());
    {
        // The block ends this reader before other programs take the clipboard over.
        OtherClient other;
        ASSERT_TRUE(other.Connected());
        auto answer = other.Read("image/png");
        const auto got = Await(answer);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->first, "image/png");
        EXPECT_EQ(got->second, png);
    }
    for (const char* target : {"image/png", "image/bmp"}) {
        SCOPED_TRACE(target);
        OtherClient other;
        ASSERT_TRUE(other.Connected());
        // The same bytes are offered under both names and must come back unchanged, zero byte
        // included.
        other.OwnAs(std::string("BM\0theirs", 9), target).wait();
        ASSERT_TRUE(Clipboard::Open());
        EXPECT_TRUE(Clipboard::IsFormatAvailable(CF_BITMAP));
        EXPECT_FALSE(Clipboard::IsFormatAvailable(CF_TEXT));
        EXPECT_EQ(Clipboard::Get(CF_BITMAP), std::string("BM\0theirs", 9));
        Clipboard::Close();
    }
    OtherClient other;
    ASSERT_TRUE(other.Connected());
    other.OwnAs("j", "image/jpeg").wait();
    ASSERT_TRUE(Clipboard::Open());
    EXPECT_FALSE(Clipboard::IsFormatAvailable(CF_BITMAP));
    EXPECT_EQ(Clipboard::Get(CF_BITMAP), std::nullopt);
    Clipboard::Close();
}

// A read from an owner that never answers ends at its bound by the clock. While it waits,
// another thread gets the UI lock (host calls come in), unless the read is one that keeps
// it (a paste under locks that come after the UI lock).
TEST_F(X11ClipboardTest, AReadFromAnOwnerThatNeverAnswersEndsAtItsBoundKeepingTheUiLockWhenAsked)
{
    FakeWindowClock& clock = FakeWindowClock::ForTest();
    SetClock(&clock);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeping the UI lock" : "letting host calls in");
        std::atomic<bool> otherGotTheLock{!keep};
        // Declared after the flag, so its thread is joined before the flag it writes to goes away.
        OtherClient silent;
        ASSERT_TRUE(silent.Connected());
        silent
            .OwnSilently([&] {
                // Our side asked and waits now; our UI thread may hold the lock a moment.
                bool got = false;
                // The tries are bounded because with the lock kept none can succeed. A blocking
                // lock would wait for the read to end, while the read waits for the clock moved
                // below.
                for (int tries = 0; tries < 100'000 && !got; ++tries) {
                    got = UiLock().try_lock();
                    if (!got)
                        std::this_thread::yield();
                }
                if (got)
                    UiLock().unlock();
                // Stored before the clock moves, since the read may end right after that and the
                // test then looks at the flag.
                otherGotTheLock = got;
                clock.now += 2'000'000; // past the bound
                // Moving a fake clock wakes nobody, so a posted task has to.
                PostToUiThread([] {}); // the waiting loop looks at the clock again
            })
            .wait();
        // Optional so that the guard exists in the second round alone, while its lifetime still
        // covers the read.
        std::optional<ClipboardReadKeepsUiLock> kept;
        if (keep)
            kept.emplace();
        EXPECT_EQ(ReadText(), std::nullopt);
        EXPECT_EQ(otherGotTheLock, !keep);
    }
    SetClock(nullptr);
}

TEST_F(X11ClipboardTest, AtTheEndARunningClipboardManagerKeepsACopyOfOurs)
{
    Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    {
        // Works on a connection of its own, apart from the window layer's. The block destroys the
        // clipboard before that connection is closed.
        X11Clipboard clipboard(own);
        OtherClient manager;
        ASSERT_TRUE(manager.Connected());
        auto [owned, saved] = manager.ManageClipboard();
        // The manager must own its selection before the hand-off looks for one.
        owned.wait();
        ClipboardFormat text{"", "kept\r\nafter us"};
        ASSERT_TRUE(clipboard.Own({{CF_TEXT, text}}));
        clipboard.HandOffToManager(); // serves the manager's reads until it answers
        ASSERT_EQ(saved.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        // The manager asked for UTF8_STRING, so it holds the text with a bare LF.
        EXPECT_EQ(saved.get(), "kept\nafter us");
    }
    XCloseDisplay(own);
}

} // namespace
