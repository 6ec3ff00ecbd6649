#pragma once
// Control calls of the fake measurement-board library (fake_cbw.cpp): boards by number of
// the three kinds, their lines, channels and counter set by the tests, a result code per
// call that the tests choose, and a log of every board call with the thread that made it.
// The components bind the library's own calls from the same file.
#include <cstdint>
#include <string>
#include <vector>

extern "C" {

void fake_cbw_reset(void);
// Kinds: 1208 (USB-1208FS), 1608 (USB-1608FS), 1 (USB-TEMP). A call to any other board
// number answers 1.
void fake_cbw_add_board(int board, int kind);
// The 16-bit value a port reads (port type 1, 10 or 11).
void fake_cbw_set_port(int board, int portType, int value);
// The engineering value of a channel: what a read of it converts to, in any range or scale.
void fake_cbw_set_channel(int board, int channel, float value);
void fake_cbw_set_counter(int board, int count);
// From now on the call (by its name, "cbAIn") answers code; channel -1: for every
// channel or port, otherwise only for that channel argument.
void fake_cbw_set_result(const char* call, int channel, int code);
int fake_cbw_log_count(void);
// Entry index of the log as "call argument ...", and the thread that made the call.
int fake_cbw_log_entry(int index, char* text, int capacity);
unsigned long fake_cbw_log_thread(int index);
void fake_cbw_clear_log(void);
// Off: calls are answered but not logged (a long measurement keeps no log).
void fake_cbw_set_logging(int on);
}

// What a raw value of 0 (a failed read) converts to.
constexpr float kFakeCbwRawZeroValue = -10.0f;

inline std::vector<std::string> FakeCbwLog(const std::string& prefix = {})
{
    std::vector<std::string> entries;
    char text[256];
    for (int i = 0; i < fake_cbw_log_count(); ++i) {
        fake_cbw_log_entry(i, text, int(sizeof text));
        if (std::string(text).starts_with(prefix))
            entries.emplace_back(text);
    }
    return entries;
}
