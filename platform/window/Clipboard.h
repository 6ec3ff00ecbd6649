#pragma once
// The system clipboard as the window thread uses it, in the order the system asks: Open,
// then Empty to become its owner and Set for each format, or Get and IsFormatAvailable to
// read what the owner offers; Close publishes what was set. CF_TEXT is Windows-1252 text
// with "\r\n" line ends; other programs get it as UTF-8 with '\n'. CF_BITMAP holds the bytes
// of a coded image (PNG when we set it; PNG or BMP as others offer it). Named formats (from
// RegisterFormat) pass their bytes unchanged. Window thread only.
#include "platform/window/ClipboardBackend.h"

#include <optional>
#include <string>

class Clipboard {
public:
    // false while it is open already or when there is no window layer.
    static bool Open();
    // Drops what the clipboard holds; the next Close makes us its owner.
    static bool Empty();
    // Only between Empty and Close.
    static bool Set(UINT format, std::string data);
    // A read from another owner waits at most 1 s and takes at most kClipboardReadLimit.
    static std::optional<std::string> Get(UINT format);
    static bool IsFormatAvailable(UINT format);
    // The same name gives the same id (from kFirstNamedClipboardFormat), any thread; 0 for
    // an empty name.
    static UINT RegisterFormat(const std::string& name);
    static bool Close();

    // Open, Empty, Set of CF_TEXT, Close.
    static bool SetText(const std::string& text);
};

// While one lives on the window thread, a read there that waits for another program keeps
// the UI lock instead of letting host calls in meanwhile. For a read inside work that
// holds locks coming after the UI lock (a click's GUI mutex, a component's own mutex): a
// host call that came in holding the UI lock and then wanted one of them (a host releasing
// the plug-in) would wait for this thread while the read waited to take the UI lock back.
// Host calls wait instead, for at most the read's bound.
class ClipboardReadKeepsUiLock {
public:
    ClipboardReadKeepsUiLock();
    ~ClipboardReadKeepsUiLock();
    ClipboardReadKeepsUiLock(const ClipboardReadKeepsUiLock&) = delete;
    ClipboardReadKeepsUiLock& operator=(const ClipboardReadKeepsUiLock&) = delete;

    // Whether one lives on the calling thread.
    static bool Active();
};
