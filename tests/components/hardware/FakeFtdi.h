#pragma once
// Control calls of the fake libftdi1 (fake_ftdi.cpp): the adapters present, the steps it
// refuses, and what it saw: every call with a monotonic time stamp, the frames written
// (break on, break off, start code, 512 slots) and calls made after a close.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {

void fake_ftdi_reset(void);
void fake_ftdi_set_adapters(int count);
// The named call (as the library names it, e.g. "ftdi_set_baudrate") fails from now on;
// null or "" refuses nothing.
void fake_ftdi_refuse(const char* call);
// Every write blocks this long first.
void fake_ftdi_set_write_delay_us(int microseconds);
int fake_ftdi_log_count(void);
// The call's name and its first argument after the context; the answer is the time
// stamp in nanoseconds.
long long fake_ftdi_log_entry(int index, char* call, int capacity, long long* argument);
int fake_ftdi_frame_count(void);
void fake_ftdi_frame(int index, unsigned char* start, unsigned char* slots);
// Call sequences that were not break on, break off, one start byte, 512 slots.
int fake_ftdi_malformed(void);
// Calls on a context after it was closed or freed.
int fake_ftdi_calls_after_close(void);
// Contexts made and not freed; adapters opened and not closed.
int fake_ftdi_live_contexts(void);
int fake_ftdi_open_adapters(void);
int fake_ftdi_writes_started(void);
}

inline std::vector<std::string> FakeFtdiCalls()
{
    std::vector<std::string> calls;
    char name[64];
    long long argument = 0;
    for (int i = 0; i < fake_ftdi_log_count(); ++i) {
        fake_ftdi_log_entry(i, name, int(sizeof name), &argument);
        calls.push_back(std::string(name) + " " + std::to_string(argument));
    }
    return calls;
}

inline std::vector<std::array<unsigned char, 512>> FakeFtdiFrames()
{
    const size_t count = size_t(fake_ftdi_frame_count());
    std::vector<std::array<unsigned char, 512>> frames(count);
    for (size_t i = 0; i < frames.size(); ++i) {
        unsigned char start = 0xFF;
        fake_ftdi_frame(int(i), &start, frames[i].data());
        if (start != 0)
            frames[i].fill(0xEE); // a start code other than 0 never matches a frame set
    }
    return frames;
}
