#pragma once
// The test host as a file manager that drags files onto the screen (XDND version 5), on a
// connection of its own: it takes the top-level window under the point, and when that one
// takes drops sends the drag to it or to the proxy it names; it offers the files as
// text/uri-list on XdndSelection, sends the enter and one position, and drops when the
// target accepts (else it leaves). While it waits for each answer the host's loop is
// served, for at most a bound only a hang reaches. Xlib's names stay out of this header.
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

class HostDragSource {
public:
    // displayName: the host's server; throws HostError when it cannot be reached.
    explicit HostDragSource(const char* displayName);
    ~HostDragSource();
    HostDragSource(const HostDragSource&) = delete;
    HostDragSource& operator=(const HostDragSource&) = delete;

    struct Result {
        bool accepted = false; // the target's answer to the position
        bool dropped = false;  // the target finished the drop and took it
    };
    // paths: Windows-1252, relative ones made absolute. Throws HostError when no window at
    // the point takes drops or the target does not answer.
    Result Drop(long screenX, long screenY, const std::vector<std::string>& paths, const std::function<void()>& serve);

    // The text/uri-list of the paths: file URIs, percent-encoded UTF-8, CR LF after each.
    static std::string UriList(const std::vector<std::string>& paths);

private:
    unsigned long Intern(const char* name) const;
    void Send(unsigned long to, unsigned long addressed, const char* type, const long (&data)[5]);
    // Serves selection requests until a client message of the type comes; its data.
    std::vector<long> AwaitMessage(const char* type, const std::function<void()>& serve);

    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    std::string m_list;
};
