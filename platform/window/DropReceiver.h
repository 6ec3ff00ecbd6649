#pragma once
// The target side of drags from other clients (XDND version 5, as the backend reads it):
// a drag's enter, its positions (each answered, accepted or not), its leave and its drop
// (answered as finished), handed to the drop target of the window under the pointer or of
// its nearest parent that has one. One drag at a time: an enter from a new source forgets
// a source that never dropped; another version is refused; events of a source that did
// not enter are refused. The file list is read once, at the first position over a target.
#include "platform/window/COleDropTarget.h"
#include "platform/window/RawEvent.h"

#include <map>
#include <optional>

class WindowBackend;

class DropReceiver {
public:
    static constexpr int kVersion = 5;

    explicit DropReceiver(WindowBackend& backend) : m_backend(backend) {}

    void Register(CWnd* wnd, COleDropTarget* target);
    void Unregister(CWnd* wnd);
    COleDropTarget* TargetOf(CWnd* wnd) const;
    // A drag event of the kinds Drag*; wnd is ours under it (null for none); keys: MK_ flags.
    void Handle(const RawEvent& event, CWnd* wnd, DWORD keys);

private:
    struct Session {
        NativeWindow source = 0;
        bool offersFiles = false;
        CWnd* wnd = nullptr; // the window whose target hears the drag now
        bool entered = false;
        bool filesRead = false;
        POINT last;          // client point of the last position
        COleDataObject data;
        unsigned generation = 0;
    };
    void Position(const RawEvent& event, CWnd* wnd, DWORD keys);
    void Drop(const RawEvent& event);
    void LeaveTarget();
    CWnd* Receiver(CWnd* wnd) const;
    bool Current(const RawEvent& event) const { return m_session && m_session->source == event.dragSource; }

    WindowBackend& m_backend;
    std::map<CWnd*, COleDropTarget*> m_targets;
    std::optional<Session> m_session;
    unsigned m_generation = 0;
};
