#pragma once
// Encoding and decoding through bytes in memory. The library saves and loads images
// only through stream callbacks (its stream objects do not save), and the callbacks
// carry no context, so each call keeps its stream in a per-thread slot while it runs.
#include "platform/gdiplus/GdiplusFlat.h"

#include <cstddef>
#include <vector>

namespace Gdiplus {

class ImageStream {
public:
    static Status Save(Flat::GpImage* image, const Guid& encoder, std::vector<BYTE>& out);
    static Status Load(const BYTE* data, size_t size, Flat::GpImage** image);

private:
    explicit ImageStream(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

    static int GetHeader(BYTE* buffer, int size);
    static int GetBytes(BYTE* buffer, int size, BOOL peek);
    static int PutBytes(BYTE* buffer, int size);
    static int64_t Seek(int offset, int whence);
    static void Close();
    static int64_t Size();

    std::vector<BYTE> m_bytes;
    size_t m_position = 0;
};

} // namespace Gdiplus
