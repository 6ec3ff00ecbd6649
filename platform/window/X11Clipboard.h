#pragma once
// The clipboard on an X server: the CLIPBOARD selection, owned by a hidden window of our
// connection. What we own is offered as TARGETS, UTF8_STRING, STRING (Latin-1), TEXT and
// text/plain;charset=utf-8 (and each named format by its name, an image as image/png; an
// image is read as image/png, else image/bmp); what does not fit in one
// request goes in INCR steps, and an INCR answer is taken in steps too. A read waits for
// the owner in the UI thread's modal loop, so our windows stay served, for at most 1 s;
// within a ClipboardReadKeepsUiLock the loop keeps the UI lock.
// When the connection closes, a running clipboard manager is asked to keep what we own
// (SAVE_TARGETS). PRIMARY is left alone. Window thread only.
#include "platform/window/ClipboardBackend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

class X11Clipboard : public ClipboardBackend {
public:
    explicit X11Clipboard(_XDisplay* display);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool Own(std::map<UINT, ClipboardFormat> formats) override;
    std::optional<std::string> Read(UINT format, const std::string& name) override;
    bool Offers(UINT format, const std::string& name) override;

    // Another selection's data in the target, read as the clipboard's are (a drag's
    // XdndSelection at the drag's time), with the same wait and limit.
    std::optional<std::string> ReadSelection(const char* selection, const char* target, unsigned long time);
    // Takes the events of the selection, of the hidden window and of the windows we send
    // in steps to; false for any other event.
    bool Handle(const _XEvent& x);
    // Hands what we own to a running clipboard manager, waiting at most 1 s; the backend
    // calls it before it closes the connection.
    void HandOffToManager();

    // Bigger answers go in INCR steps of this size.
    static constexpr size_t kStepBytes = 64 * 1024;

private:
    // A property taken (and deleted) from the hidden window.
    struct Property {
        unsigned long type;
        int format;
        std::string bytes;
        bool whole; // none of it left behind, and within the read limit
    };
    struct Outgoing {
        unsigned long requestor, property, type;
        std::string data;
        size_t sent = 0;
    };

    unsigned long Intern(const char* name);
    unsigned long HiddenWindow();
    bool OwnedHere();
    void Serve(const _XEvent& request);
    bool Answer(unsigned long requestor, unsigned long property, unsigned long target);
    bool SendStep(Outgoing& transfer);
    // selection 0: CLIPBOARD; time 0: the current time.
    std::optional<std::string> Convert(unsigned long target, uint64_t deadlineUs, unsigned long selection = 0,
                                       unsigned long time = 0);
    std::optional<std::string> TakeIncrement(uint64_t deadlineUs);
    std::optional<Property> TakeProperty();
    std::optional<std::string> OwnData(unsigned long target);
    std::vector<unsigned long> Targets();
    // Serves the modal loop (keeping the UI lock within a ClipboardReadKeepsUiLock) until
    // done() or the deadline (microseconds of the clock).
    void WaitUntil(const std::function<bool()>& done, uint64_t deadlineUs);

    _XDisplay* m_display;
    unsigned long m_window = 0;
    std::map<std::string, unsigned long> m_atoms;
    bool m_owned = false;
    std::optional<std::string> m_utf8; // our CF_TEXT as the server's text
    std::map<unsigned long, std::string> m_named; // by the format name's atom
    std::vector<Outgoing> m_outgoing;
    bool m_reading = false;
    bool m_notified = false;
    unsigned long m_notifiedProperty = 0;
    bool m_newValue = false;
    bool m_managerDone = false;
};
