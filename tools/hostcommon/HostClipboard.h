#pragma once
// The test host as another program on the clipboard: it takes CLIPBOARD with a text and
// answers for it while the host serves its loop, and it reads what the plug-in put there.
// Texts here are Windows-1252, as the scripts write them; on the server they are UTF-8.
// Xlib's names stay out of this header.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

// Tells the requestor of a selection conversion that the answer is in property (None,
// 0: refused), as every selection owner of the host does.
void NotifySelectionRequestor(_XDisplay* display, unsigned long requestor, unsigned long selection,
                              unsigned long target, unsigned long property, unsigned long time);

class HostClipboard {
public:
    explicit HostClipboard(_XDisplay* display);
    ~HostClipboard();
    HostClipboard(const HostClipboard&) = delete;
    HostClipboard& operator=(const HostClipboard&) = delete;

    // Takes the clipboard with the text; false when the server gives it to no one.
    bool Offer(const std::string& cp1252);
    // Takes the clipboard with the bytes of a PNG file, offered as image/png; false when
    // there are none or the server gives it to no one.
    bool OfferImage(const std::vector<uint8_t>& png);
    // Answers the requests that came for what we offer, every one the server sent before
    // the call (a round trip); the host calls it as it serves. Answers whether any came.
    bool Serve();
    // What the clipboard's owner gives as UTF-8, in the code page; serve runs while the
    // owner answers, for at most about two seconds. Empty without an owner or an answer.
    std::optional<std::string> Read(const std::function<void()>& serve);

private:
    unsigned long Intern(const char* name) const;

    _XDisplay* m_display;
    unsigned long m_window = 0;
    std::string m_utf8;
    std::optional<std::string> m_png; // offered instead of the text while set
    bool m_owned = false;
};
