#pragma once
// An exported executable run as a user starts it, under the test's display: the program
// watched through a pidfd, so that every wait on the X server ends also when it ends, and
// its windows as the window manager sees them.
#include "platform/mfc/CMemFile.h"
#include "shell/CEmbeddedArchiveReader.h"
#include "shell/CSchematicArchive.h"
#include "shell/ExecutableHeader.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace editor_test {

// The header at the front of a product's schematic, plain or zipped.
inline ExecutableHeader HeaderOf(const std::string& product)
{
    ExecutableHeader header;
    CEmbeddedArchiveReader reader(product.c_str());
    EXPECT_EQ(reader.Fault(), nullptr);
    if (reader.Fault() || reader.MemoryFiles().empty())
        return header;
    CMemFile& file = *reader.MemoryFiles().front();
    file.SeekToBegin();
    BYTE magic[2] = {};
    file.Read(magic, 2);
    file.SeekToBegin();
    if (magic[0] == 'P' && magic[1] == 'K') {
        CSchematicArchive container(&file, true, CSchematicArchive::Failures::Kept);
        header.Load(container.GetArchive());
        container.Close();
    } else {
        CArchive ar(&file, CArchive::load);
        header.Load(ar);
    }
    return header;
}

// The window's title as the window manager reads it (UTF-8).
inline std::string NameOf(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success || !data)
        return {};
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
}

// A program started under the test's display, watched through a pidfd, so that waiting
// for its window ends also when it ends without one.
class ProductProcess {
public:
    explicit ProductProcess(const std::string& path, const std::string& home)
    {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        m_pidfd = int(syscall(SYS_pidfd_open, m_pid, 0));
    }
    ~ProductProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        if (m_pidfd >= 0)
            close(m_pidfd);
    }
    ProductProcess(const ProductProcess&) = delete;
    ProductProcess& operator=(const ProductProcess&) = delete;
    pid_t Pid() const { return m_pid; }
    int PidFd() const { return m_pidfd; }
    // Its exit code, -1 when a signal ended it.
    int Wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_pidfd = -1;
};

// The product started with a connection of the test's own, opened before it and hearing the
// root's structure events (rootEvents), so that none of its windows is missed; display is
// null without a server.
class WatchedProduct {
public:
    WatchedProduct(const std::string& product, const std::string& home, long rootEvents = SubstructureNotifyMask)
        : display(Listening(rootEvents)), run(product, home)
    {
    }
    ~WatchedProduct()
    {
        if (display)
            XCloseDisplay(display);
    }
    WatchedProduct(const WatchedProduct&) = delete;
    WatchedProduct& operator=(const WatchedProduct&) = delete;

    Display* const display;
    ProductProcess run;

private:
    static Display* Listening(long rootEvents)
    {
        Display* display = XOpenDisplay(nullptr);
        if (display) {
            XSelectInput(display, DefaultRootWindow(display), rootEvents);
            XSync(display, False);
        }
        return display;
    }
};

// Waits for the next X event, or for the program to end (false).
inline bool NextEvent(Display* display, const ProductProcess& product, XEvent& event)
{
    while (!XPending(display)) {
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {product.PidFd(), POLLIN, 0}};
        poll(fds, 2, -1);
        if (fds[1].revents)
            return false;
    }
    XNextEvent(display, &event);
    return true;
}

// The product's top-level window of that title once it is mapped (root's structure events
// selected before the product started); none when the product ended first.
inline std::optional<Window> MappedFrame(Display* display, const ProductProcess& product, const std::string& title)
{
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    while (NextEvent(display, product, event)) {
        if (event.type == CreateNotify)
            XSelectInput(display, event.xcreatewindow.window, SubstructureNotifyMask);
        if (event.type == MapNotify && event.xmap.event == root && NameOf(display, event.xmap.window) == title)
            return event.xmap.window;
    }
    return std::nullopt;
}

// A product started under the test's display and its top-level window of the title once
// mapped; no frame when there is no server or the product ended first.
struct StartedProduct {
    std::unique_ptr<WatchedProduct> watched;
    std::optional<Window> frame;
    Display* display() const { return watched->display; }
    ProductProcess& run() const { return watched->run; }
};

inline StartedProduct StartProduct(const std::string& product, const std::string& home, const std::string& title)
{
    StartedProduct started{std::make_unique<WatchedProduct>(product, home), std::nullopt};
    if (started.display())
        started.frame = MappedFrame(started.display(), started.run(), title);
    return started;
}

// Ends the product as the window manager's close does.
inline void SendClose(Display* display, Window frame)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = frame;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, frame, False, NoEventMask, &close);
    XFlush(display);
}

// The last of window's children that is shown.
inline std::optional<Window> MappedChild(Display* display, Window window)
{
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (XQueryTree(display, window, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
        }
        XFree(children);
    }
    return found;
}

// The shown child of frame once there is one (the frame's structure events selected, as
// MappedFrame selects them); none when the product ended first.
inline std::optional<Window> ShownPanel(Display* display, const ProductProcess& product, Window frame)
{
    std::optional<Window> panel = MappedChild(display, frame);
    XEvent event{};
    while (!panel && NextEvent(display, product, event))
        if (event.type == MapNotify && event.xmap.event == frame)
            panel = MappedChild(display, frame);
    return panel;
}

} // namespace editor_test
