#pragma once
// A request that must run on the UI thread, queued by code that may not touch the window
// where it runs (an edit control while host MIDI is delivered). The schematic window's
// timer runs it through the engine registry until it answers that it is done. The queue
// never owns or deletes a request.
class ITimerCallback {
public:
    virtual ~ITimerCallback() = default;
    // True when the request is done and leaves the queue; false keeps it queued.
    virtual bool Run() { return false; }
};
