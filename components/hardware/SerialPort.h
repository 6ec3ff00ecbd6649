#pragma once
// The serial port under the serial components: a terminal device opened for exclusive
// use, configured from the Windows DCB values the components carry, read one byte at a
// time with a short poll and written with a deadline. Every wait also watches a stop
// descriptor (an eventfd) so that the thread doing it can be told to end at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The four DCB values of a port configuration: baud rate, stop-bit code (0 one,
// 1 one and a half, 2 two), parity code (0 none, 1 odd, 2 even, 3 mark, 4 space) and
// data bits.
struct DcbSettings {
    uint32_t baudRate = 9600;
    uint8_t stopBits = 0;
    uint8_t parity = 0;
    uint8_t byteSize = 8;
};

// What the terminal layer sets for a DCB configuration.
struct SerialLineSettings {
    bool standardSpeed = false;   // speedCode is a B... constant
    unsigned speedCode = 0;       // the B... constant of a standard rate
    uint32_t baudRate = 0;        // the rate itself (set through BOTHER when not standard)
    unsigned characterSize = 0;   // CS5 .. CS8
    bool twoStopBits = false;     // CSTOPB (one and a half at 5 data bits)
    unsigned parityFlags = 0;     // PARENB, PARODD, CMSPAR as the parity needs
};

// False for what the terminal layer cannot express: data bits outside 5 to 8, a stop
// code other than 0 and 2 (1 only with 5 data bits), a parity code above 4, a rate of 0.
bool DcbToLineSettings(const DcbSettings& dcb, SerialLineSettings& line);

// Why a read found nothing.
enum class SerialRead { byte, nothing, hungUp, stopped };

class SerialPort {
public:
    // Opens path for exclusive use: no other open of the terminal (TIOCEXCL) and no other
    // holder of its lock (flock, which also stops root, whom TIOCEXCL lets through).
    // Null when path is no terminal, cannot be opened or is in use. Never blocks.
    static std::unique_ptr<SerialPort> Open(const std::string& path);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Raw mode, receiver on, modem lines ignored, with the DCB's line settings; false
    // when they cannot be expressed or the terminal refuses them. Settings are never
    // read back: pseudo-terminals accept some (data bits, parity) without keeping them.
    bool Configure(const DcbSettings& dcb);

    // Waits up to timeoutMs for one byte, or for stopFd to become readable.
    SerialRead ReadByte(uint8_t& byte, int stopFd, int timeoutMs);
    // Writes all bytes within timeoutMs; false when the time runs out, the device fails
    // or stopFd becomes readable first.
    bool Write(const uint8_t* bytes, size_t count, int stopFd, int timeoutMs);

    int Descriptor() const { return m_fd; }

private:
    explicit SerialPort(int fd) : m_fd(fd) {}
    int m_fd;
};

// Sets a rate that has no B... constant (termios2, BOTHER); false when refused.
bool SetCustomSerialSpeed(int fd, uint32_t baudRate);
