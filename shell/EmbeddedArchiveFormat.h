#pragma once
// The archive appended to a library or executable file, shared by the reader, the writer
// and the export:
//
//   template bytes | payload 1 .. n | directory record 1 .. n | entry count | "QXLR"
//
// A directory record is offset (from the start of the file), size, the name's bytes and
// the name's length, each integer 32-bit little-endian; the length stands after the name
// so that the directory can be walked backwards from the end of the file.
//
// Payloads written from a file object pass through a per-byte transform whose result
// depends only on the byte and its position inside the payload (0 at its first byte),
// so that both sides agree wherever the payload lies and however it is chunked.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace embedded_archive {

inline constexpr char kMagic[4] = {'Q', 'X', 'L', 'R'};
// Entry count and magic.
inline constexpr int kTrailerSize = 8;
// Offset, size and name length around the name.
inline constexpr int kRecordFixedSize = 12;

inline constexpr char kSchematicEnding[] = ".cvx";
inline constexpr char kSchematicEntryName[] = "mod.cvx";
// The executable's icon file, which only its runtime reads.
inline constexpr char kIconEntryName[] = "icon.ico";

// A key byte for every position, well spread so that runs of equal bytes do not show.
constexpr uint8_t KeyAt(uint32_t position)
{
    uint32_t x = position * 0x9E3779B1u + 0x6A09E667u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    return uint8_t(x);
}

constexpr uint8_t TransformByte(uint8_t byte, uint32_t position)
{
    return uint8_t(std::rotl(uint8_t(byte ^ KeyAt(position)), 3) + uint8_t(position * 7));
}

constexpr uint8_t InverseTransformByte(uint8_t byte, uint32_t position)
{
    return uint8_t(std::rotr(uint8_t(byte - uint8_t(position * 7)), 3) ^ KeyAt(position));
}

// Transforms count bytes in place; first is the payload position of data[0].
inline void TransformPayload(uint8_t* data, size_t count, uint32_t first)
{
    for (size_t i = 0; i < count; ++i)
        data[i] = TransformByte(data[i], uint32_t(first + i));
}

inline void InverseTransformPayload(uint8_t* data, size_t count, uint32_t first)
{
    for (size_t i = 0; i < count; ++i)
        data[i] = InverseTransformByte(data[i], uint32_t(first + i));
}

} // namespace embedded_archive
