/*
 * Opens the plug-in's editor in a window, serves its callbacks for three rounds and saves what the
 * window then shows. HostFrame stands between the view and the window: the view registers timers
 * and descriptors with it and asks it for a new size, and WriteEditorPicture drives it and picks
 * up that size afterwards. Teardown after the picture has a fixed order: view detached, frame
 * released, window destroyed, view released.
 */
#include "tools/vst3host/EditorPicture.h"

#include "platform/vst3/ComObject.h"
#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IRunLoop.h"
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/WindowPicture.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

using namespace vst3;

// The frame around the view and its run loop. The loop's timers run when Serve is called.
class HostFrame final : public ComObject<IPlugFrame, IRunLoop> {
public:
    HostFrame(Display* display, Window window) : m_display(display), m_window(window) {}

    tresult resizeView(IPlugView* view, ViewRect* size) override
    {
        if (!view || !size)
            return kInvalidArgument;
        // X refuses a window of zero width or height, hence the minimum of 1.
        XResizeWindow(m_display, m_window, unsigned(std::max(1, size->getWidth())),
                      unsigned(std::max(1, size->getHeight())));
        // The server has handled the new size before the view lays itself out for it.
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
    // The interval is not kept: a timer runs once for each Serve, and one registered twice runs
    // twice.
    tresult registerTimer(ITimerHandler* handler, TimerInterval) override
    {
        if (!handler)
            return kInvalidArgument;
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
        // Goes through copies because a callback may register or unregister, which would
        // invalidate the iteration. A timer registered by a descriptor handler still runs in this
        // round, as the timers are copied later.
        for (const Handler& h : std::vector(m_handlers)) {
            pollfd p{h.fd, POLLIN, 0};
            // The zero timeout makes this a check, not a wait.
            if (poll(&p, 1, 0) > 0)
                h.handler->onFDIsSet(h.fd);
        }
        for (ITimerHandler* timer : std::vector(m_timers))
            timer->onTimer();
    }
    size_t TimerCount() const { return m_timers.size(); }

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

} // namespace

void WriteEditorPicture(Vst3Instance& instance, const std::string& path, std::ostream& out)
{
    HostDisplay display = OpenHostDisplay();
    if (!display)
        throw Vst3HostError("no X display for the editor (is DISPLAY set?)");
    if (!instance.Controller())
        throw Vst3HostError("the plug-in has no controller");
    IPlugView* view = instance.Controller()->createView("editor");
    if (!view)
        throw Vst3HostError("the plug-in has no editor view");
    // Declared after display, so on every way out, throws included, the view is released while
    // display still exists.
    struct Release {
        IPlugView* v;
        ~Release() { v->release(); }
    } releaseView{view};
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw Vst3HostError("the editor view does not take an X11 window");
    ViewRect size{};
    if (view->getSize(&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
        throw Vst3HostError("the editor view gave no size");
    Display* d = display.get();
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, unsigned(size.getWidth()),
                                              unsigned(size.getHeight()), 0, 0, 0);
    XMapWindow(d, window);
    // The view may look the window up over another connection, so the server must know it before
    // attached is called.
    XSync(d, False);
    auto* frame = new HostFrame(d, window);
    view->setFrame(frame);
    // The window's id itself travels in the pointer argument, not its address.
    if (view->attached(reinterpret_cast<void*>(window), kPlatformTypeX11EmbedWindowID) != kResultOk) {
        view->setFrame(nullptr);
        frame->release();
        throw Vst3HostError("the editor view refused the host's window");
    }
    // A few rounds of the run loop at the pace of a host's timers.
    for (int round = 0; round < 3; ++round) {
        if (round > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        frame->Serve();
    }
    // Read after the rounds, so a request made during attached or from a timer decides the
    // picture's size.
    if (const std::optional<ViewRect>& asked = frame->Resized()) {
        size = *asked;
        out << "the editor asked to be " << size.getWidth() << " x " << size.getHeight() << '\n';
    }
    // Runs when the block below ends, also if writing the picture throws. The view is told to
    // forget the frame before the host gives up its reference, so it is not left with a dangling
    // pointer.
    struct Detach {
        IPlugView* view;
        HostFrame* frame;
        ~Detach()
        {
            view->removed();
            view->setFrame(nullptr);
            frame->release();
        }
    };
    {
        Detach detach{view, frame};
        WriteWindowPicture(d, window, size.getWidth(), size.getHeight(), path);
    }
    XDestroyWindow(d, window);
    out << "wrote the editor's " << size.getWidth() << " x " << size.getHeight() << " picture to " << path << '\n';
}
