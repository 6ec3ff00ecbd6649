// The kernel's termios2 interface, kept apart from <termios.h>, whose struct of the same
// layout it cannot be included beside.
#include "components/hardware/SerialPort.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetCustomSerialSpeed(int fd, uint32_t baudRate)
{
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return false;
    settings.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = baudRate;
    settings.c_ospeed = baudRate;
    return ioctl(fd, TCSETS2, &settings) == 0;
}
