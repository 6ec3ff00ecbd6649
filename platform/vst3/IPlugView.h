/*
 * Places a plug-in's editor in a host window and settles its size between the two sides. The host
 * asks isPlatformTypeSupported, hands over its IPlugFrame with setFrame, and passes the parent to
 * attached; removed ends that stay. Size changes run both ways: the host announces one through
 * onSize, and the plug-in requests one through IPlugFrame::resizeView.
 */
#pragma once
// A plug-in's editor view inside a window of the host, and the host's frame around it.
#include "platform/vst3/FUnknown.h"

namespace vst3 {

struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;

    // The right and bottom edges are exclusive: left 100 and right 500 give a width of 400.
    int32 getWidth() const { return right - left; }
    int32 getHeight() const { return bottom - top; }
};

// The parent a Linux host hands to attached: an X11 window id.
constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

class IPlugFrame;

class IPlugView : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    // Takes the rectangle by pointer so that the view can change a proposed size in place to one
    // it accepts.
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

protected:
    ~IPlugView() = default;
};

class IPlugFrame : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

protected:
    ~IPlugFrame() = default;
};

static_assert(sizeof(ViewRect) == 16);

} // namespace vst3
