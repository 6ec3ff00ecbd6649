#pragma once
// Include after the drawing layer's headers: Xlib's macros would rename its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

// A host's side of the X server in a test: its own connection, top-level windows, what
// they hold and show, and the pointer moved as a user would.
class HostScreen {
public:
    HostScreen() : m_display(XOpenDisplay(nullptr)) {}
    ~HostScreen()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    Display* Get() const { return m_display; }
    Window NewWindow(int width = 300, int height = 200, int x = 0, int y = 0)
    {
        const Window w = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), x, y, unsigned(width),
                                             unsigned(height), 0, 0, 0);
        XMapWindow(m_display, w);
        XSync(m_display, False);
        return w;
    }
    std::vector<Window> Children(Window w)
    {
        XSync(m_display, False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(m_display, w, &root, &parent, &children, &count);
        std::vector<Window> list(children, children + count);
        if (children)
            XFree(children);
        return list;
    }
    // Width and height of a window.
    std::pair<int, int> SizeOf(Window w)
    {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(m_display, w, &root, &x, &y, &width, &height, &border, &depth);
        return {int(width), int(height)};
    }
    // The pixels a window shows, row by row.
    std::vector<uint32_t> Pixels(Window w, int width, int height)
    {
        XSync(m_display, False);
        XImage* image = XGetImage(m_display, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image)
            return pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

    // A left-button drag from (x, y) on the screen straight up by steps x step pixels, with
    // pauses a user's hand would make, so each motion arrives on its own.
    void DragUp(int x, int y, int steps, int step)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, 0);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeButtonEvent(m_display, 1, True, 0);
        for (int i = 1; i <= steps; ++i) {
            XSync(m_display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            XTestFakeMotionEvent(m_display, -1, x, y - step * i, 0);
        }
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

