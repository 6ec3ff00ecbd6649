/*
 * Keeps one shared function pointer, atomic so that it may be installed and read on different
 * threads.
 */
#include "engine/modules/DriverNoticeSeam.h"

#include <atomic>

namespace {

std::atomic<DriverNoticeWalk>& Walk()
{
    static std::atomic<DriverNoticeWalk> walk{nullptr};
    return walk;
}

} // namespace

void InstallDriverNoticeWalk(DriverNoticeWalk walk) { Walk().store(walk); }

DriverNoticeWalk GetDriverNoticeWalk() { return Walk().load(); }
