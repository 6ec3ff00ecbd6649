#pragma once
// Control calls of the fake LabJack UD library (fake_labjackud.cpp): a simulated U3
// whose inputs the tests set, and a log of every call the component makes. The
// component binds the driver's own calls from the same file.
#include <string>
#include <vector>

extern "C" {

void fake_lj_reset(void);
// A U3 present from now on, opened by this address or as the first found.
void fake_lj_add(const char* address);
void fake_lj_set_analog(int line, double volts);
void fake_lj_set_digital(int line, int state);
void fake_lj_set_kelvin(double kelvin);
// Slots: timer 0, timer 1, counter 0, counter 1.
void fake_lj_set_timer_counter(int slot, double value);
int fake_lj_log_count(void);
// Entry index of the log, as "call argument argument ..."; its length.
int fake_lj_log_entry(int index, char* text, int capacity);
void fake_lj_clear_log(void);
}

inline std::vector<std::string> FakeLabJackLog(const std::string& prefix = {})
{
    std::vector<std::string> entries;
    char text[256];
    for (int i = 0; i < fake_lj_log_count(); ++i) {
        fake_lj_log_entry(i, text, int(sizeof text));
        if (std::string(text).starts_with(prefix))
            entries.emplace_back(text);
    }
    return entries;
}
