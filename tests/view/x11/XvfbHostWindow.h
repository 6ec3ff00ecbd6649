#pragma once
// A host's window on the shared Xvfb: a top-level window of the test's own X connection,
// into which the schematic windows are created, and the settling of everything the server
// and our window layer have to do, with the window ticks of a fake clock.
#include "platform/win/UiThread.h"
#include "platform/window/WindowLayer.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <X11/Xlib.h>

class XvfbHostWindow {
public:
    XvfbHostWindow() = default;
    XvfbHostWindow(const XvfbHostWindow&) = delete;
    XvfbHostWindow& operator=(const XvfbHostWindow&) = delete;
    ~XvfbHostWindow() { Close(); }

    // Maps the window at the screen rectangle; false when the display or our window layer
    // cannot be had.
    bool Open(int x, int y, int width, int height)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display || !WindowLayer::Get())
            return false;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), x, y, unsigned(width),
                                       unsigned(height), 0, 0, 0);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        return true;
    }
    void Close()
    {
        if (!m_display)
            return;
        if (m_window)
            XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
        m_display = nullptr;
        m_window = 0;
    }
    // Three rounds of the server, our dispatch and a 10 ms window tick, then our layer's sync.
    void Settle(FakeWindowClock& clock) const
    {
        for (int round = 0; round < 3; ++round) {
            XSync(m_display, False);
            SyncAndDispatch();
            clock.now += 10'000;
            UiThread::RunOneTick();
        }
        WindowLayer::Existing()->Backend().Sync();
    }

    Display* XDisplay() const { return m_display; }
    Window XWindow() const { return m_window; }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};
