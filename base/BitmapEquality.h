#pragma once
// Whether two images look the same: equal sizes and equal pixels once each is laid over
// opaque white, so transparent pixels compare by what they show.
#include "platform/gdiplus/Image.h"

bool BitmapsEqual(Gdiplus::Bitmap* a, Gdiplus::Bitmap* b);
