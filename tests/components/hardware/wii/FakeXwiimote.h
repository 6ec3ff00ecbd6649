#pragma once
// Control calls of the fake Wii remote library (fake_xwiimote.cpp): the tests add
// simulated remotes and queue their events; the components bind the library's own calls
// from the same file.
#include <xwiimote.h>

extern "C" {

void fake_xwii_reset(void);
// A remote present from now on, offering the interfaces of the mask.
void fake_xwii_add(const char* path, unsigned available);
// An event the remote reports at the next dispatch.
void fake_xwii_push(const char* path, const struct xwii_event* event);
// The remote goes away: its next dispatch reports it gone, later ones fail.
void fake_xwii_unplug(const char* path);
// What was last set on the remote.
int fake_xwii_led(const char* path, unsigned led);
int fake_xwii_rumble(const char* path);
// Handles of the remote open now.
int fake_xwii_open_handles(const char* path);
}
