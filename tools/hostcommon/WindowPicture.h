#pragma once
// What a host's top-level window shows, read back from the X server and written as a PNG.
// Xlib's names stay out of this header: its macros clash with the drawing layer's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

// What the window shows now, as opaque ARGB pixels row by row; throws HostError when it
// cannot be read.
std::vector<uint32_t> ReadWindowPicture(_XDisplay* display, unsigned long window, int width, int height);
// Throws HostError when the window cannot be read or the picture not encoded or written.
void WriteWindowPicture(_XDisplay* display, unsigned long window, int width, int height, const std::string& path);

// The screen's pixels over the rectangle (screen coordinates; black off the screen), as
// a PNG; throws HostError as WriteWindowPicture does.
void WriteScreenArea(_XDisplay* display, long left, long top, long right, long bottom, const std::string& path);

// Opaque ARGB pixels row by row, encoded as a PNG and written to path (atomically); throws
// HostError when the picture cannot be encoded or written.
void WritePicturePng(std::vector<uint32_t> argb, int width, int height, const std::string& path);

// A connection of the host's own to the X server of DISPLAY; null without one.
struct DisplayCloser {
    void operator()(_XDisplay* display) const;
};
using HostDisplay = std::unique_ptr<_XDisplay, DisplayCloser>;
HostDisplay OpenHostDisplay();
