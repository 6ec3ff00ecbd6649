#include "platform/win/LocalTime.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<ILocalTimeSource*> g_source{nullptr};

SYSTEMTIME SystemLocalTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t seconds = ts.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    return SYSTEMTIME{uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1),
                      uint16_t(local.tm_wday),        uint16_t(local.tm_mday),
                      uint16_t(local.tm_hour),        uint16_t(local.tm_min),
                      uint16_t(local.tm_sec),         uint16_t(ts.tv_nsec / 1000000L)};
}

} // namespace

void SetLocalTimeSource(ILocalTimeSource* source) { g_source.store(source, std::memory_order_release); }

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time)
        return;
    ILocalTimeSource* source = g_source.load(std::memory_order_acquire);
    *time = source ? source->Now() : SystemLocalTime();
}
