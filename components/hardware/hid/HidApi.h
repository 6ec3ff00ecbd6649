#pragma once
// The calls of the HID access library that the HID components use, bound at run time
// from the library's hidraw build. The record and the calls are declared here from what
// the library documents; only the fields we read are named, in the library's order.
#include <cstddef>
#include <optional>

struct HidDeviceHandle; // the library's open device, never looked into

struct HidDeviceInfo {
    char* path;
    unsigned short vendorId;
    unsigned short productId;
    wchar_t* serialNumber;
    unsigned short releaseNumber;
    wchar_t* manufacturer;
    wchar_t* product;
    unsigned short usagePage;
    unsigned short usage;
    int interfaceNumber;
    HidDeviceInfo* next;
};

struct HidApi {
    // Vendor and product 0 list every device.
    HidDeviceInfo* (*enumerate)(unsigned short vendorId, unsigned short productId);
    void (*freeEnumeration)(HidDeviceInfo* devices);
    HidDeviceHandle* (*openPath)(const char* path);
    // Byte 0 is the report id (0 for unnumbered reports); the answer is the bytes
    // written or -1.
    int (*write)(HidDeviceHandle* device, const unsigned char* data, size_t length);
    // The bytes of one input report (an unnumbered one without its id byte), 0 when
    // none came within milliseconds, -1 on failure.
    int (*readTimeout)(HidDeviceHandle* device, unsigned char* data, size_t length, int milliseconds);
    void (*close)(HidDeviceHandle* device);
};

// The bound calls, or nothing when the library or one of its calls is missing.
std::optional<HidApi> BindHidApi();
