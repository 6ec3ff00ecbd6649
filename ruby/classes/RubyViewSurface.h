#pragma once
// The front panel's drawing surface as the View of one draw call reaches it. The painting
// code owns the surface and clears this record when the draw job is over, also after a
// job it gave up waiting for; a View draws only while it holds the record's lock, so
// clearing waits at most for the one drawing call under way, and a View kept by Ruby
// code, or still drawing after its poster left, never touches a freed surface.
#include "platform/gdiplus/GdiplusTypes.h"

#include <memory>
#include <mutex>

namespace Gdiplus {
class Graphics;
}

class RubyViewSurface {
public:
    explicit RubyViewSurface(Gdiplus::Graphics* graphics) : m_graphics(graphics) {}
    RubyViewSurface(const RubyViewSurface&) = delete;
    RubyViewSurface& operator=(const RubyViewSurface&) = delete;

    // The surface while it is held, null once cleared. Hold no lock of ours across a
    // call into Ruby: Ruby may leave by a jump that skips the release.
    class Held {
    public:
        explicit Held(RubyViewSurface& surface) : m_lock(surface.m_mutex), m_graphics(surface.m_graphics) {}
        Gdiplus::Graphics* Graphics() const { return m_graphics; }
        explicit operator bool() const { return m_graphics != nullptr; }

    private:
        std::lock_guard<std::mutex> m_lock;
        Gdiplus::Graphics* m_graphics;
    };
    Held Hold() { return Held(*this); }
    bool IsAttached()
    {
        std::lock_guard lock(m_mutex);
        return m_graphics != nullptr;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_graphics = nullptr;
    }

private:
    std::mutex m_mutex;
    Gdiplus::Graphics* m_graphics;
};

// What the draw handler hands to its job: the surface, the panel's zoom (the View's grid
// step) and the view area (offsets in pixels, width and height in grid units).
struct RubyDrawContext {
    std::shared_ptr<RubyViewSurface> surface;
    float zoom = 8.0f;
    Gdiplus::RectF area;
};
