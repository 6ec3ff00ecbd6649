#pragma once
// The small textures that outline components in the schematic: 6001 marks a module left
// out of the export (and, in the toolbox, an experimental type), 6017 a superseded
// component, 6018 in the toolbox a type with the marked flag, 6020 an error. Each is an 8 x 8 pixel
// tile of diagonal stripes, meant for a texture brush scaled by zoom / 8.
#include "platform/gdiplus/Image.h"

#include <memory>

constexpr int kTextureExcluded = 6001;
constexpr int kTextureSuperseded = 6017;
constexpr int kTextureMarkedType = 6018;
constexpr int kTextureError = 6020;

// A new bitmap of the texture; null for any other id.
std::unique_ptr<Gdiplus::Bitmap> CreateTextureBitmap(int id);
