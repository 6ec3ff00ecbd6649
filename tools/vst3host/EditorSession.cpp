/*
 * Keeps a plug-in's editor open in an X window and works it as a user would, with pointer and key
 * events made through XTest. State holds what the session opened, and its destructor takes it down
 * in order, also when the constructor throws halfway. The view's timers and descriptors get their
 * turn only while the frame is served, so input must be followed by serving or settling before its
 * result is read. Edits the view makes are read back from the instance's handler.
 */
#include "tools/vst3host/EditorSession.h"

#include "platform/vst3/ComObject.h"
#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IRunLoop.h"
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/WindowPicture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

using namespace vst3;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The step of a scripted drag, in pixels.
constexpr int kDragStep = 8;
// The run loop is served this often while the host waits on the plug-in.
constexpr milliseconds kServeSlice{5};
constexpr milliseconds kServeRound{20};
// Repaints after edits come at the engine's window tick.
constexpr milliseconds kRepaintWait{300};

// The frame around the view and its run loop. The loop's timers run when Serve is called.
class HostFrame final : public ComObject<IPlugFrame, IRunLoop> {
public:
    HostFrame(Display* display, Window window) : m_display(display), m_window(window) {}

    tresult resizeView(IPlugView* view, ViewRect* size) override
    {
        if (!view || !size)
            return kInvalidArgument;
        // Brings the window to the asked size first, at least 1 x 1 as X allows no empty window,
        // and only then tells the view.
        XResizeWindow(m_display, m_window, unsigned(std::max(1, size->getWidth())),
                      unsigned(std::max(1, size->getHeight())));
        XSync(m_display, False);
        m_resized = *size;
        return view->onSize(size);
    }
    // The size the view last asked for, if it asked.
    const std::optional<ViewRect>& Resized() const { return m_resized; }
    tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) override
    {
        if (!handler)
            return kInvalidArgument;
        m_handlers.push_back({handler, fd});
        return kResultOk;
    }
    tresult unregisterEventHandler(IEventHandler* handler) override
    {
        std::erase_if(m_handlers, [handler](const Handler& h) { return h.handler == handler; });
        return kResultOk;
    }
    tresult registerTimer(ITimerHandler* handler, TimerInterval) override
    {
        if (!handler)
            return kInvalidArgument;
        // The interval is dropped, so how often a timer fires depends on how often the session
        // serves.
        m_timers.push_back(handler);
        return kResultOk;
    }
    tresult unregisterTimer(ITimerHandler* handler) override
    {
        std::erase(m_timers, handler);
        return kResultOk;
    }

    // One round: every ready descriptor, then every timer, as a host's loop would.
    void Serve()
    {
        for (const Handler& h : std::vector(m_handlers)) {
            pollfd p{h.fd, POLLIN, 0};
            if (poll(&p, 1, 0) > 0)
                h.handler->onFDIsSet(h.fd);
        }
        for (ITimerHandler* timer : std::vector(m_timers))
            timer->onTimer();
    }

private:
    struct Handler {
        IEventHandler* handler;
        FileDescriptor fd;
    };
    Display* m_display;
    Window m_window;
    std::optional<ViewRect> m_resized;
    std::vector<Handler> m_handlers;
    std::vector<ITimerHandler*> m_timers;
};

// Where the window goes on one axis: far enough in that a drag reaching before the
// screen's start stays on the screen, as far as the screen allows; at the start
// otherwise, which leaves the most room for drags the other way.
int Placement(int start, int delta, int size, int screen)
{
    // A drag from 10 by -50 reaches -40, so the window goes to 40; from 10 by 50 it stays at 0.
    // The inner max keeps the clamp's bounds in order when the window is larger than the screen.
    return std::clamp(-std::min(start, start + delta), 0, std::max(0, screen - size));
}

struct ViewReleaser {
    void operator()(IPlugView* view) const { view->release(); }
};


} // namespace

// display comes first so that it is destroyed last, after the view has been released.
struct EditorSession::State {
    HostDisplay display;
    std::unique_ptr<IPlugView, ViewReleaser> view;
    Window window = 0;
    HostFrame* frame = nullptr;
    ViewRect size{};
    int screenX = 0, screenY = 0;
    // Set only once the view has accepted the window; the destructor does not call removed on a
    // view that refused.
    bool attached = false;
    // The key PressKey holds, 0 for none; a key left down would stay down on the server
    // for every later client.
    KeyCode heldKey = 0;

    void ReleaseKey()
    {
        if (!heldKey)
            return;
        XTestFakeKeyEvent(display.get(), heldKey, False, CurrentTime);
        XSync(display.get(), False);
        heldKey = 0;
    }

    // The key goes up first. The view then leaves the window and forgets the frame before either
    // is given up; the view itself is released after this body, as a member.
    ~State()
    {
        ReleaseKey();
        if (attached)
            view->removed();
        if (view)
            view->setFrame(nullptr);
        if (frame)
            frame->release();
        if (window)
            XDestroyWindow(display.get(), window);
    }
};

namespace {

HostDisplay RequireDisplay()
{
    HostDisplay display = OpenHostDisplay();
    if (!display)
        throw Vst3HostError("no X display for the editor (is DISPLAY set?)");
    return display;
}

std::unique_ptr<IPlugView, ViewReleaser> RequireView(Vst3Instance& instance)
{
    if (!instance.Controller())
        throw Vst3HostError("the plug-in has no controller");
    std::unique_ptr<IPlugView, ViewReleaser> view(instance.Controller()->createView("editor"));
    if (!view)
        throw Vst3HostError("the plug-in has no editor view");
    return view;
}

} // namespace

// Both results are dropped at once: this shows that a display and a view can be had, while window
// type, size and attachment are tested by the constructor.
void EditorSession::CheckAvailable(Vst3Instance& instance)
{
    RequireDisplay();
    RequireView(instance);
}

// drag only places the window and is not carried out here; null puts the window at 0, 0. State is
// filled as each step succeeds, so after a throw its destructor undoes just those steps.
EditorSession::EditorSession(Vst3Instance& instance, const EditorDrag* drag)
    : m_state(std::make_unique<State>()), m_instance(instance)
{
    State& s = *m_state;
    s.display = RequireDisplay();
    s.view = RequireView(instance);
    if (s.view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw Vst3HostError("the editor view does not take an X11 window");
    if (s.view->getSize(&s.size) != kResultOk || s.size.getWidth() <= 0 || s.size.getHeight() <= 0)
        throw Vst3HostError("the editor view gave no size");
    Display* d = s.display.get();
    if (drag) {
        const Screen* screen = DefaultScreenOfDisplay(d);
        s.screenX = Placement(drag->x, drag->dx, s.size.getWidth(), WidthOfScreen(screen));
        s.screenY = Placement(drag->y, drag->dy, s.size.getHeight(), HeightOfScreen(screen));
    }
    s.window = XCreateSimpleWindow(d, DefaultRootWindow(d), s.screenX, s.screenY, unsigned(s.size.getWidth()),
                                   unsigned(s.size.getHeight()), 0, 0, 0);
    XMapWindow(d, s.window);
    XSync(d, False);
    s.frame = new HostFrame(d, s.window);
    // Set before attached, so the view can register timers and ask for a size while attaching.
    s.view->setFrame(s.frame);
    if (s.view->attached(reinterpret_cast<void*>(s.window), kPlatformTypeX11EmbedWindowID) != kResultOk)
        throw Vst3HostError("the editor view refused the host's window");
    s.attached = true;
}

EditorSession::~EditorSession() = default;

void EditorSession::Serve(int rounds)
{
    // At the pace of a host's timers, so work the view posted has its turn.
    for (int round = 0; round < rounds; ++round) {
        if (round > 0)
            std::this_thread::sleep_for(kServeRound);
        m_state->frame->Serve();
    }
    // Drag's bounds, PressKey's aim and the picture use this size, so a resize the view asked for
    // is taken over.
    if (const std::optional<ViewRect>& asked = m_state->frame->Resized())
        m_state->size = *asked;
}

// Only the start must lie in the view; the path may lead out of it.
void EditorSession::Drag(const EditorDrag& drag)
{
    const ViewRect& size = m_state->size;
    if (drag.x < 0 || drag.y < 0 || drag.x >= size.getWidth() || drag.y >= size.getHeight())
        throw Vst3HostError("the drag starts at (" + std::to_string(drag.x) + ", " + std::to_string(drag.y) +
                            "), outside the editor's " + std::to_string(size.getWidth()) + " x " +
                            std::to_string(size.getHeight()) + " pixels");
    Display* d = m_state->display.get();
    const auto step = [&] { ServeUntilQuiet({}, false); };
    const auto moveTo = [&](int x, int y) {
        // XTest takes screen coordinates, so the window must still be where it was created. -1
        // means the screen the pointer is on, and CurrentTime, being 0, asks for no delay.
        XTestFakeMotionEvent(d, -1, m_state->screenX + x, m_state->screenY + y, CurrentTime);
        XSync(d, False);
    };

    moveTo(drag.x, drag.y);
    step();
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    step();
    // Rounds up, so no step exceeds 8 pixels on an axis: for (20, -5) it is 27 / 8 = 3, with moves
    // by (6, -1), (13, -3) and (20, -5) from the start. A drag of no length still makes one move.
    const int steps = std::max((std::max(std::abs(drag.dx), std::abs(drag.dy)) + kDragStep - 1) / kDragStep, 1);
    for (int i = 1; i <= steps; ++i) {
        // The product is taken in 64 bits so it cannot overflow, and dividing last makes the final
        // move land exactly on the end.
        moveTo(drag.x + int(int64_t(drag.dx) * i / steps), drag.y + int(int64_t(drag.dy) * i / steps));
        step();
    }
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    ServeUntilQuiet();
}

std::vector<HostEdit> EditorSession::Edits() const
{
    std::vector<HostEdit> edits;
    // The handler belongs to the instance, so edits from before this session are in the list too;
    // restart requests are passed over.
    for (const HandlerCall& c : m_instance.Handler().Calls()) {
        if (c.kind == HandlerCall::Kind::BeginEdit)
            edits.push_back({HostEdit::Kind::Begin, c.id});
        else if (c.kind == HandlerCall::Kind::PerformEdit)
            edits.push_back({HostEdit::Kind::Perform, c.id, c.value});
        else if (c.kind == HandlerCall::Kind::EndEdit)
            edits.push_back({HostEdit::Kind::End, c.id});
    }
    return edits;
}

Display* EditorSession::Connection() const { return m_state->display.get(); }
int EditorSession::ScreenX() const { return m_state->screenX; }
int EditorSession::ScreenY() const { return m_state->screenY; }
unsigned long EditorSession::HostWindow() const { return m_state->window; }

void EditorSession::PressKey(const std::string& name)
{
    State& s = *m_state;
    if (s.heldKey)
        throw Vst3HostError("a key is held already");
    Display* d = s.display.get();
    const KeySym symbol = XStringToKeysym(name.c_str());
    // Either lookup can fail, for a name Xlib does not know or a symbol no key on the server
    // gives; both end as 0.
    const KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(d, symbol);
    if (!key)
        throw Vst3HostError("the X server has no key \"" + name + "\"");
    // When the focus follows the pointer, keys go to the window beneath it, so it is put in the
    // view's middle: (200, 150) for 400 x 300.
    XTestFakeMotionEvent(d, -1, s.screenX + s.size.getWidth() / 2, s.screenY + s.size.getHeight() / 2, CurrentTime);
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XSync(d, False);
    s.heldKey = key;
}

void EditorSession::ReleaseKey()
{
    m_state->ReleaseKey();
}

// Takes the whole 300 ms whatever the view does; SettleUntil returns as soon as its condition
// holds.
void EditorSession::Settle()
{
    const Clock::time_point end = Clock::now() + kRepaintWait;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(kServeSlice);
        m_state->frame->Serve();
    }
}

bool EditorSession::SettleUntil(const std::function<bool()>& done, milliseconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    // The condition is tested before the clock, so it gets a last test after the limit has passed,
    // and a limit of 0 still tests once.
    while (!done()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kServeSlice);
        m_state->frame->Serve();
    }
    return true;
}

bool EditorSession::SettleUntilShown(uint32_t rgb, milliseconds limit)
{
    const State& s = *m_state;
    return SettleUntil(
        [&] {
            const std::vector<uint32_t> pixels =
                ReadWindowPicture(s.display.get(), s.window, s.size.getWidth(), s.size.getHeight());
            // Pixels are compared with the top byte full, so 0x336699 is sought as 0xFF336699; one
            // exact match anywhere is enough, and a blended shade does not count.
            return std::find(pixels.begin(), pixels.end(), 0xFF000000u | rgb) != pixels.end();
        },
        limit);
}

// Does not serve the frame, so the picture shows what the view has drawn by now; serve or settle
// first to include pending work.
void EditorSession::WritePicture(const std::string& path, std::ostream& out)
{
    if (m_state->frame->Resized())
        out << "the editor asked to be " << m_state->size.getWidth() << " x " << m_state->size.getHeight() << '\n';
    WriteWindowPicture(m_state->display.get(), m_state->window, m_state->size.getWidth(), m_state->size.getHeight(),
                       path);
    out << "wrote the editor's " << m_state->size.getWidth() << " x " << m_state->size.getHeight() << " picture to "
        << path << '\n';
}
