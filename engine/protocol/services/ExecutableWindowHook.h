#pragma once
// What the stand-alone application that shows an engine's schematic lets components ask
// of its window. Only such an application registers one with its engine (the plug-ins
// never do), so components ask for it and do nothing without one.
class IExecutableWindowHook {
public:
    virtual ~IExecutableWindowHook() = default;
    virtual void ToggleFullScreen() = 0;
    // The window's zoom factor; 0 for an index the window has no zoom for.
    virtual void SetZoom(float zoom) = 0;
    // The application ends once the call has returned; a window without its own end
    // ignores it.
    virtual void Quit() {}
};
