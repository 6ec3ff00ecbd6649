#pragma once
// Control calls of the fake XIMEA library (fake_m3api.cpp): cameras by index, a log of
// the calls the component makes, pictures in the format and size last set, and grabs that
// time out or bring no buffer on request. The component binds the library's own calls
// from the same file.
#include <cstdint>
#include <string>
#include <vector>

extern "C" {

void fake_xi_reset(void);
void fake_xi_set_cameras(int count);
// The next grabs: 0 a picture, 1 a time-out, 2 success without a buffer.
void fake_xi_set_grab_mode(int mode);
// The next pictures report this format, size and buffer size instead of the parameters
// (format -1: as set by the parameters again).
void fake_xi_override_image(int format, uint32_t width, uint32_t height, uint32_t bufferSize);
// The pixels of the last picture handed out; valid until the next grab or close.
uint32_t fake_xi_last_image(const uint8_t** bytes);
int fake_xi_log_count(void);
// Entry index of the log, as "call argument ..."; its length.
int fake_xi_log_entry(int index, char* text, int capacity);
void fake_xi_clear_log(void);
}

inline std::vector<std::string> FakeXimeaLog()
{
    std::vector<std::string> entries;
    char text[256];
    for (int i = 0; i < fake_xi_log_count(); ++i) {
        fake_xi_log_entry(i, text, int(sizeof text));
        entries.emplace_back(text);
    }
    return entries;
}
