#pragma once
// Control calls of the fake HID library (fake_hidapi.cpp): the tests register simulated
// devices with it; the component binds the library's own calls from the same file.
#include <cstddef>

extern "C" {

// Answers one output report (id byte first) with an input report written to reply:
// its length, 0 for no answer.
typedef size_t (*FakeHidHandler)(void* context, const unsigned char* report, size_t length,
                                 unsigned char* reply, size_t capacity);

void fake_hid_reset(void);
// A device present from now on; the strings may be null. The handler may be null.
void fake_hid_add(const char* path, unsigned short vendorId, unsigned short productId,
                  unsigned short release, const wchar_t* product, const wchar_t* manufacturer,
                  FakeHidHandler handler, void* context);
// The device leaves: its pending and later reads and writes fail, opens fail.
void fake_hid_unplug(const char* path);
// The next opens of the path that fail.
void fake_hid_refuse_opens(const char* path, int count);
// An input report the device sends on its own.
void fake_hid_push(const char* path, const unsigned char* report, size_t length);
// Handles of the path open now, and output reports written to it so far.
int fake_hid_open_handles(const char* path);
int fake_hid_writes(const char* path);
}
