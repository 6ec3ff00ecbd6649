/*
 * Locks bitmap pixels through the flat GDI+ calls and converts between straight and premultiplied
 * 32-bit alpha where the stored and wanted formats differ. Lock keeps the library's own lock
 * record inside BitmapData and, when converting, points the caller at a separate buffer in the
 * wanted format. Unlock writes that buffer back if the lock allowed writing, then releases the
 * library lock, so a successful Lock needs a matching Unlock with the same bitmap and BitmapData.
 * CloneArea builds on both and copies rows between two locked bitmaps.
 */
#include "platform/gdiplus/BitmapLock.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Gdiplus {

namespace {

// The head of the library's lock record: the public fields of BitmapData.
struct LockRecordHead {
    UINT Width;
    UINT Height;
    INT Stride;
    PixelFormat Format;
    void* Scan0;
    UINT_PTR Reserved;
};

bool IsArgb32(PixelFormat format)
{
    return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB;
}

// Other pairs, such as 24-bit to 32-bit, give false and are left to the library's lock.
bool NeedsAlphaConversion(PixelFormat stored, PixelFormat wanted)
{
    return IsArgb32(stored) && IsArgb32(wanted) && stored != wanted;
}

PixelFormat StoredFormat(Flat::GpBitmap* bitmap)
{
    // Stays undefined unless the query fills it, and an undefined format never selects the alpha
    // conversion.
    PixelFormat format = PixelFormatUndefined;
    Flat::GdipGetImagePixelFormat(bitmap, &format);
    return format;
}

// Rounded to the nearest, so that straight -> premultiplied -> straight and the reverse
// give back every valid value.
ARGB Premultiply(ARGB straight)
{
    UINT a = straight >> 24;
    // Adding 127 before dividing rounds to the nearest: alpha 128 and channel 200 give 25727 / 255
    // = 100.
    auto channel = [a](UINT c) { return (c * a + 127) / 255; };
    return (a << 24) | (channel((straight >> 16) & 0xff) << 16) | (channel((straight >> 8) & 0xff) << 8) |
           channel(straight & 0xff);
}

ARGB Unpremultiply(ARGB premultiplied)
{
    UINT a = premultiplied >> 24;
    // Zero alpha would divide by zero below, and such a pixel has no colour left to recover.
    if (a == 0)
        return 0;
    // Half of alpha is added for rounding: alpha 128 and channel 64 give 16384 / 128 = 128. A
    // channel larger than its alpha would pass 255 and spill into its neighbour, hence the cap.
    auto channel = [a](UINT c) { return std::min<UINT>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((premultiplied >> 16) & 0xff) << 16) |
           (channel((premultiplied >> 8) & 0xff) << 8) | channel(premultiplied & 0xff);
}

void ConvertRows(const BYTE* from, INT fromStride, BYTE* to, INT toStride, UINT width, UINT height,
                 PixelFormat toFormat)
{
    // Used only for a differing ARGB/PARGB pair, so the target format alone settles the direction.
    ARGB (*convert)(ARGB) = toFormat == PixelFormat32bppPARGB ? Premultiply : Unpremultiply;
    for (UINT y = 0; y < height; ++y) {
        // The row offset is signed, so a negative stride steps backwards through memory.
        const ARGB* source = reinterpret_cast<const ARGB*>(from + ptrdiff_t(y) * fromStride);
        ARGB* target = reinterpret_cast<ARGB*>(to + ptrdiff_t(y) * toStride);
        std::transform(source, source + width, target, convert);
    }
}

LockRecordHead ReadHead(const BYTE* record)
{
    LockRecordHead head;
    std::memcpy(&head, record, sizeof head);
    return head;
}

} // namespace

Status BitmapLock::Lock(Flat::GpBitmap* bitmap, const Rect* rect, UINT flags, PixelFormat format,
                        BitmapData* data)
{
    if (!bitmap || !data)
        return InvalidParameter;
    static_assert(sizeof(LockRecordHead) <= sizeof data->m_record);
    PixelFormat stored = StoredFormat(bitmap);
    bool converting = NeedsAlphaConversion(stored, format);
    std::memset(data->m_record, 0, sizeof data->m_record);
    // When converting, the library is asked for the stored format, so that ConvertRows alone
    // changes the alpha.
    Status status =
        Flat::GdipBitmapLockBits(bitmap, rect, flags, converting ? stored : format, data->m_record);
    if (status != Ok)
        return status;

    LockRecordHead head = ReadHead(data->m_record);
    data->m_flags = flags;
    data->m_converting = converting;
    data->Width = head.Width;
    data->Height = head.Height;
    data->Reserved = head.Reserved;
    data->PixelFormat = format;
    if (!converting) {
        data->Stride = head.Stride;
        data->Scan0 = head.Scan0;
        return Ok;
    }
    try {
        // One ARGB per pixel without row padding. The buffer starts at zero, so after a write-only
        // lock any pixel the caller left alone is stored as 0.
        data->m_converted.assign(size_t(head.Width) * head.Height, 0);
    } catch (const std::bad_alloc&) {
        // The library lock is already held here and has to be released before the failure is
        // reported.
        Flat::GdipBitmapUnlockBits(bitmap, data->m_record);
        data->m_converting = false;
        return OutOfMemory;
    }
    data->Stride = INT(head.Width * sizeof(ARGB));
    data->Scan0 = data->m_converted.data();
    if (flags & ImageLockModeRead)
        ConvertRows(static_cast<const BYTE*>(head.Scan0), head.Stride, static_cast<BYTE*>(data->Scan0),
                    data->Stride, head.Width, head.Height, format);
    return Ok;
}

Status BitmapLock::Unlock(Flat::GpBitmap* bitmap, BitmapData* data)
{
    if (!bitmap || !data)
        return InvalidParameter;
    if (data->m_converting) {
        LockRecordHead head = ReadHead(data->m_record);
        // head.Format is the stored format, so this reverses the conversion made in Lock. It has
        // to run before the library unlock, while head.Scan0 can still be written.
        if (data->m_flags & ImageLockModeWrite)
            ConvertRows(static_cast<const BYTE*>(data->Scan0), data->Stride,
                        static_cast<BYTE*>(head.Scan0), head.Stride, head.Width, head.Height,
                        head.Format);
        data->m_converted = {};
        data->m_converting = false;
    }
    return Flat::GdipBitmapUnlockBits(bitmap, data->m_record);
}

Status BitmapLock::CloneArea(Flat::GpBitmap* source, const Rect& rect, PixelFormat format,
                             Flat::GpBitmap** clone)
{
    *clone = nullptr;
    PixelFormat stored = StoredFormat(source);
    if (format == PixelFormatDontCare || format == stored)
        return Flat::GdipCloneBitmapAreaI(rect.X, rect.Y, rect.Width, rect.Height, stored, source, clone);

    // The library's clone keeps the stored format, so the pixels are copied through locks.
    BitmapData from;
    Status status = Lock(source, &rect, ImageLockModeRead, format, &from);
    if (status != Ok)
        return status;
    Flat::GpBitmap* target = nullptr;
    status = Flat::GdipCreateBitmapFromScan0(rect.Width, rect.Height, 0, format, nullptr, &target);
    BitmapData to;
    if (status == Ok)
        status = Lock(target, nullptr, ImageLockModeWrite, format, &to);
    if (status == Ok) {
        // Bits rounded up to whole bytes: 10 pixels at 1 bit give 17 / 8 = 2. Only this much is
        // copied per row because the two strides may differ.
        size_t rowBytes = (size_t(from.Width) * GetPixelFormatSize(format) + 7) / 8;
        for (UINT y = 0; y < from.Height; ++y)
            std::memcpy(static_cast<BYTE*>(to.Scan0) + ptrdiff_t(y) * to.Stride,
                        static_cast<const BYTE*>(from.Scan0) + ptrdiff_t(y) * from.Stride, rowBytes);
        status = Unlock(target, &to);
    }
    // Runs on failure as well, since the source is locked whatever happened to the target.
    Unlock(source, &from);
    if (status != Ok) {
        if (target)
            Flat::GdipDisposeImage(target);
        return status;
    }
    *clone = target;
    return Ok;
}

} // namespace Gdiplus
