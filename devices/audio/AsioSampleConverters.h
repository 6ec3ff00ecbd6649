#pragma once
// Conversion between a driver's sample types (the ASIO type codes) and 32-bit floats.
// Little-endian integers and floats are converted; the other known types read as silence
// and are written as zeros of their width; an unknown type reads as silence and leaves
// the driver's buffer as it is. Float values outside -1 to +1 are clamped and NaN gives
// 0, so a loud schematic saturates instead of wrapping.
#include <cstddef>

constexpr int kAsioInt16LSB = 16;
constexpr int kAsioInt24LSB = 17;
constexpr int kAsioInt32LSB = 18;
constexpr int kAsioFloat32LSB = 19;

// Bytes per sample of the type; 0 for a type this layer does not know.
size_t AsioSampleBytes(int type);
void AsioConvertToFloat(int type, const void* source, float* target, int frames);
void AsioConvertFromFloat(int type, const float* source, void* target, int frames);
