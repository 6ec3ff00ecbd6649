#pragma once
// The window icon of an executable product, from the icon file its export put into the
// archive: the file's first image decoded by the drawing layer, as the window manager
// reads an icon property (width, height, then one ARGB pixel a value, rows from the top).
//
// The file came from outside, so its header and first directory entry are checked
// against its length before anything is decoded; a file that fails, or an image the
// drawing layer cannot read, gives no icon and the window keeps the manager's own.
#include <cstdint>
#include <vector>

// The first image of the icon file's bytes as icon-property values; empty without one.
std::vector<unsigned long> WindowIconOf(const std::vector<uint8_t>& iconFile);
