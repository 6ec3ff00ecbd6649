#pragma once
// What the clipboard asks of the system that holds it: the X server's CLIPBOARD selection
// or the headless store of the tests. Formats are CF_TEXT (Windows-1252 text with "\r\n"
// line ends), CF_BITMAP (the bytes of a coded image: we offer PNG as image/png and read
// image/png or else image/bmp) and the named formats registered with
// Clipboard::RegisterFormat, whose names the backend is given with the data (CF_BITMAP's is
// kImagePngTarget). Window thread only.
#include "platform/win/WinTypes.h"

#include <map>
#include <optional>
#include <string>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
// The server's names of the images that CF_BITMAP reads, in the order it tries them.
constexpr const char* kImagePngTarget = "image/png";
constexpr const char* kImageBmpTarget = "image/bmp";
// Named formats take ids from here up, as the system hands them out.
constexpr UINT kFirstNamedClipboardFormat = 0xC000;
// The most a read takes from another owner; more is refused.
constexpr size_t kClipboardReadLimit = size_t(16) << 20;

struct ClipboardFormat {
    std::string name; // empty for CF_TEXT
    std::string data;
};

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Takes the clipboard with these formats (an empty set still takes it from others).
    virtual bool Own(std::map<UINT, ClipboardFormat> formats) = 0;
    // What the owner (ourselves or another) offers in the format; empty when nothing, when
    // the owner does not answer in time or offers more than kClipboardReadLimit bytes.
    virtual std::optional<std::string> Read(UINT format, const std::string& name) = 0;
    virtual bool Offers(UINT format, const std::string& name) = 0;
};
