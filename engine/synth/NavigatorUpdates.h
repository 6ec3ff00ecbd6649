#pragma once
// The option "Navigator Updates" as the calling thread sees it: a delivery of port MIDI
// raises it to 2 (no action-panel refresh) for its own thread only, never by writing the
// shared options, so the UI thread's refreshes at the same moment are untouched.
class RaisedNavigatorUpdatesScope {
public:
    RaisedNavigatorUpdatesScope();
    ~RaisedNavigatorUpdatesScope();
    RaisedNavigatorUpdatesScope(const RaisedNavigatorUpdatesScope&) = delete;
    RaisedNavigatorUpdatesScope& operator=(const RaisedNavigatorUpdatesScope&) = delete;

private:
    bool m_previous;
};

// The option, or 2 when the calling thread raised it and the option is below.
int EffectiveNavigatorUpdates();
