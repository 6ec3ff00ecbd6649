/*
 * Saves and loads images by giving the library static callbacks over a byte vector. Save and Load
 * each build a stream on the stack, place it in the thread's slot and make one library call.
 * During that call the callbacks find the stream in the slot and share its position, so reads,
 * writes and seeks affect one another.
 */
#include "platform/gdiplus/ImageStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Gdiplus {

namespace {

// Null outside a library call; the callbacks then report 0 bytes or -1 instead of touching a
// stream.
thread_local ImageStream* t_current = nullptr;

// Makes a stream the current one for the duration of one library call.
class CurrentStream {
public:
    // The previous stream is kept so that a nested call on the same thread gives the outer one its
    // slot back.
    explicit CurrentStream(ImageStream* stream) : m_previous(t_current) { t_current = stream; }
    ~CurrentStream() { t_current = m_previous; }
    CurrentStream(const CurrentStream&) = delete;
    CurrentStream& operator=(const CurrentStream&) = delete;

private:
    ImageStream* m_previous;
};

} // namespace

Status ImageStream::Save(Flat::GpImage* image, const Guid& encoder, std::vector<BYTE>& out)
{
    // Cleared before any check, so every failure leaves out empty.
    out.clear();
    if (!image)
        return InvalidParameter;
    ImageStream stream({});
    Status status;
    {
        // The inner block takes the stream out of the slot before its bytes are moved to the
        // caller.
        CurrentStream current(&stream);
        status = Flat::GdipSaveImageToDelegate_linux(image, GetBytes, PutBytes, Seek, Close, Size,
                                                     &encoder, nullptr);
    }
    if (status == Ok)
        out = std::move(stream.m_bytes);
    return status;
}

Status ImageStream::Load(const BYTE* data, size_t size, Flat::GpImage** image)
{
    *image = nullptr;
    if (!data || size == 0)
        return InvalidParameter;
    ImageStream stream(std::vector<BYTE>(data, data + size));
    // Declared after stream and so destroyed first: the slot never points at a destroyed stream.
    CurrentStream current(&stream);
    return Flat::GdipLoadImageFromDelegate_linux(GetHeader, GetBytes, PutBytes, Seek, Close, Size,
                                                 image);
}

// The first bytes, for recognising the format; the position stays where it is.
int ImageStream::GetHeader(BYTE* buffer, int size)
{
    if (!t_current || !buffer || size <= 0)
        return 0;
    size_t count = std::min(size_t(size), t_current->m_bytes.size());
    if (count > 0)
        std::memcpy(buffer, t_current->m_bytes.data(), count);
    return int(count);
}

int ImageStream::GetBytes(BYTE* buffer, int size, BOOL peek)
{
    if (!t_current || !buffer || size <= 0)
        return 0;
    ImageStream& s = *t_current;
    // Seek may leave the position past the end, and the min keeps this subtraction from wrapping:
    // 10 bytes at position 15 give 10 - 10 = 0, at position 4 they give 6.
    size_t available = s.m_bytes.size() - std::min(s.m_position, s.m_bytes.size());
    size_t count = std::min(size_t(size), available);
    if (count == 0)
        return 0;
    std::memcpy(buffer, s.m_bytes.data() + s.m_position, count);
    if (!peek)
        s.m_position += count;
    return int(count);
}

int ImageStream::PutBytes(BYTE* buffer, int size)
{
    if (!t_current || size < 0 || (!buffer && size > 0))
        return -1;
    if (size == 0)
        return 0;
    ImageStream& s = *t_current;
    try {
        // Grows only when the write passes the end. With 100 bytes, 4 written at 10 overwrite in
        // place, while 4 written at 98 make 102. A gap left by seeking past the end is filled with
        // zeros.
        if (s.m_position + size_t(size) > s.m_bytes.size())
            s.m_bytes.resize(s.m_position + size_t(size));
    } catch (const std::bad_alloc&) {
        return -1; // nothing may be thrown through the library
    }
    std::memcpy(s.m_bytes.data() + s.m_position, buffer, size_t(size));
    s.m_position += size_t(size);
    return size;
}

// whence as for fseek: 0 from the start, 1 from the position, 2 from the end.
int64_t ImageStream::Seek(int offset, int whence)
{
    if (!t_current)
        return -1;
    ImageStream& s = *t_current;
    int64_t base = whence == 0 ? 0 : whence == 1 ? int64_t(s.m_position) : int64_t(s.m_bytes.size());
    // A refused seek leaves the position unchanged. With 100 bytes, whence 2 and offset -8 give
    // 92; offset -101 is refused.
    if (whence < 0 || whence > 2 || base + offset < 0)
        return -1;
    s.m_position = size_t(base + offset);
    return int64_t(s.m_position);
}

void ImageStream::Close() {}

int64_t ImageStream::Size()
{
    return t_current ? int64_t(t_current->m_bytes.size()) : -1;
}

} // namespace Gdiplus
