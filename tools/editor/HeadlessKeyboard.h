#pragma once
// The keyboard of a headless run: a US layout on the keycodes an X server gives a PC
// keyboard, so that scripts name keys and type text as under Xvfb.
class HeadlessBackend;

void MapUsKeyboard(HeadlessBackend& backend);
