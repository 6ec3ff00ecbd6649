#pragma once
// The computer's local date and time as the Windows record holds it. Tests replace the
// source to read a fixed moment.
#include <cstdint>

struct SYSTEMTIME {
    uint16_t wYear;
    uint16_t wMonth; // 1 .. 12
    uint16_t wDayOfWeek; // 0 is Sunday
    uint16_t wDay; // 1 .. 31
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

class ILocalTimeSource {
public:
    virtual ~ILocalTimeSource() = default;
    virtual SYSTEMTIME Now() = 0;
};

// Installs a source (not owned); nullptr restores the system's local time.
void SetLocalTimeSource(ILocalTimeSource* source);
void GetLocalTime(SYSTEMTIME* time);
