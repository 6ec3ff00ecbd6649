#pragma once
// The calls of libftdi1 that the DMX sender uses, bound at run time, declared here from
// what the library documents. The context and the USB device are never looked into;
// the device list record has the library's layout. Every call but the context's own
// answers a negative number on failure.
#include <optional>

struct FtdiContext;
struct FtdiUsbDevice;

struct FtdiDeviceList {
    FtdiDeviceList* next;
    FtdiUsbDevice* dev;
};

namespace ftdi {

// The library's enumerations, by value.
constexpr int kBits8 = 8;
constexpr int kStopBits2 = 2;
constexpr int kParityNone = 0;
constexpr int kBreakOff = 0;
constexpr int kBreakOn = 1;
constexpr int kFlowControlNone = 0;

} // namespace ftdi

struct FtdiApi {
    FtdiContext* (*newContext)();
    void (*freeContext)(FtdiContext* context);
    // Vendor and product 0 list every adapter the library knows; the answer is the count.
    int (*findAll)(FtdiContext* context, FtdiDeviceList** list, int vendor, int product);
    void (*freeList)(FtdiDeviceList** list);
    int (*openDevice)(FtdiContext* context, FtdiUsbDevice* device);
    int (*close)(FtdiContext* context);
    int (*reset)(FtdiContext* context);
    int (*setBaudRate)(FtdiContext* context, int baudRate);
    int (*setLineProperty)(FtdiContext* context, int bits, int stopBits, int parity);
    int (*setLineProperty2)(FtdiContext* context, int bits, int stopBits, int parity, int breakType);
    int (*setFlowControl)(FtdiContext* context, int flowControl);
    int (*setRts)(FtdiContext* context, int state);
    int (*purgeBoth)(FtdiContext* context);
    int (*write)(FtdiContext* context, const unsigned char* data, int size);
};

// The bound calls, or nothing when the library or one of its calls is missing.
std::optional<FtdiApi> BindFtdiApi();
