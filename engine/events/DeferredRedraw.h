#pragma once
// The deferred-redraw flag: set while the engine hands host MIDI, host parameter values or
// computer-keyboard keys to the schematic. Redraw components triggered meanwhile only mark
// their repaint, which the next 10 ms tick carries out on the UI thread. The flag belongs
// to the thread that sets it: a host delivering MIDI on its audio thread defers the
// redraws of that delivery only, never those the UI thread asks for at the same moment.
class DeferredRedrawScope {
public:
    // Sets the calling thread's flag; the destructor gives back the value it had.
    DeferredRedrawScope();
    ~DeferredRedrawScope();
    DeferredRedrawScope(const DeferredRedrawScope&) = delete;
    DeferredRedrawScope& operator=(const DeferredRedrawScope&) = delete;

private:
    bool m_previous;
};

// The calling thread's flag.
bool IsRedrawDeferred();
