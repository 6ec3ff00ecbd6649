/*
 * Opens, configures, reads and writes a terminal device through a non-blocking descriptor.
 * DcbToLineSettings turns the Windows codes into termios flags, Configure applies them, and
 * ReadByte and Write do their waiting in WaitFor, which polls the port together with the stop
 * descriptor. A SerialPort exists only around a descriptor that Open has opened and locked.
 * Configure belongs before the first transfer, because Open leaves the line settings as it finds
 * them.
 */
#include "components/hardware/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct SpeedRow {
    uint32_t rate;
    speed_t code;
};

constexpr SpeedRow kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Indexed by data bits minus 5, so 7 data bits take entry 2, CS7.
constexpr unsigned kCharacterSizes[] = {CS5, CS6, CS7, CS8};

// By DCB parity code.
constexpr unsigned kParities[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD, PARENB | CMSPAR};

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds and stops at 0, because poll takes a negative time-out as a
// wait without end.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the port or the stop descriptor; answers the port's events, or -1 when
// stopped, 0 when the time ran out.
int WaitFor(int fd, short events, int stopFd, int timeoutMs)
{
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    const nfds_t count = stopFd >= 0 ? 2 : 1;
    for (;;) {
        const int ready = poll(fds, count, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return 0;
        // Stop is tested first, so it wins even when the port is ready too.
        if (count == 2 && (fds[1].revents & POLLIN))
            return -1;
        return fds[0].revents;
    }
}

} // namespace

bool DcbToLineSettings(const DcbSettings& dcb, SerialLineSettings& line)
{
    if (dcb.byteSize < 5 || dcb.byteSize > 8 || dcb.parity > 4 || dcb.baudRate == 0)
        return false;
    if (dcb.stopBits != 0 && dcb.stopBits != 2 && !(dcb.stopBits == 1 && dcb.byteSize == 5))
        return false;
    // A refused configuration never gets here and leaves line as it was. For 9600 baud, 7 data
    // bits and parity 2 the result is B9600, CS7 and PARENB; 250000 baud is not in the table and
    // leaves standardSpeed false.
    line = {};
    line.baudRate = dcb.baudRate;
    for (const SpeedRow& row : kSpeeds) {
        if (row.rate == dcb.baudRate) {
            line.standardSpeed = true;
            line.speedCode = row.code;
        }
    }
    line.characterSize = kCharacterSizes[dcb.byteSize - 5];
    line.twoStopBits = dcb.stopBits != 0;
    line.parityFlags = kParities[dcb.parity];
    return true;
}

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& path)
{
    // O_NONBLOCK keeps open from waiting for a carrier and lets read and write answer EAGAIN;
    // O_NOCTTY keeps the port from becoming the controlling terminal of the process.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios settings{};
    if (!isatty(fd) || tcgetattr(fd, &settings) != 0 || ioctl(fd, TIOCEXCL) != 0 ||
        flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SerialPort>(new SerialPort(fd));
}

SerialPort::~SerialPort()
{
    // Lets the next opener in; the lock goes with the descriptor.
    ioctl(m_fd, TIOCNXCL);
    close(m_fd);
}

bool SerialPort::Configure(const DcbSettings& dcb)
{
    SerialLineSettings line;
    termios settings{};
    if (!DcbToLineSettings(dcb, line) || tcgetattr(m_fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    // The old fields are cleared first, since OR-ing CS7 onto a leftover CS8 would still give CS8.
    settings.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    settings.c_cflag |= tcflag_t(CLOCAL | CREAD | line.characterSize | line.parityFlags);
    if (line.twoStopBits)
        settings.c_cflag |= CSTOPB;
    // With both at 0 a read does not wait; the time-out comes from poll.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (line.standardSpeed && cfsetspeed(&settings, speed_t(line.speedCode)) != 0)
        return false;
    if (tcsetattr(m_fd, TCSANOW, &settings) != 0)
        return false;
    // A custom rate is set last, because tcsetattr also writes the speed held in settings and
    // would overwrite it.
    return line.standardSpeed || SetCustomSerialSpeed(m_fd, line.baudRate);
}

SerialRead SerialPort::ReadByte(uint8_t& byte, int stopFd, int timeoutMs)
{
    const int events = WaitFor(m_fd, POLLIN, stopFd, timeoutMs);
    if (events < 0)
        return SerialRead::stopped;
    if (events == 0)
        return SerialRead::nothing;
    // Tested before the hang-up flags, so bytes that arrived before a disconnect can still be
    // read.
    if (events & POLLIN) {
        const ssize_t got = read(m_fd, &byte, 1);
        if (got == 1)
            return SerialRead::byte;
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return SerialRead::nothing;
        return SerialRead::hungUp; // 0 bytes, EIO: the device went away
    }
    return SerialRead::hungUp; // POLLHUP, POLLERR, POLLNVAL
}

bool SerialPort::Write(const uint8_t* bytes, size_t count, int stopFd, int timeoutMs)
{
    // One deadline covers all the bytes: if 6 of 10 are taken at first, the other 4 get only the
    // time that is left.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < count) {
        const ssize_t wrote = write(m_fd, bytes + done, count - done);
        if (wrote > 0) {
            done += size_t(wrote);
            continue;
        }
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const int left = RemainingMs(deadline);
        if (left == 0)
            return false;
        const int events = WaitFor(m_fd, POLLOUT, stopFd, left);
        if (events < 0 || (events & (POLLHUP | POLLERR | POLLNVAL)))
            return false;
    }
    return true;
}
