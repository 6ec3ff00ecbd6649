#pragma once
// Images and bitmaps. A bitmap's pixels are reached through LockBits; 32-bit pixels
// convert between straight and premultiplied alpha on the way, whichever way the
// bitmap stores them. Images encode to and decode from bytes in memory.
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Gdiplus {

// The pixels of a locked rectangle: Scan0 is the first row, Stride the bytes from one
// row to the next. Valid until the matching UnlockBits.
class BitmapData {
public:
    BitmapData() = default;
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    UINT Width = 0;
    UINT Height = 0;
    INT Stride = 0;
    ::Gdiplus::PixelFormat PixelFormat = PixelFormatUndefined;
    void* Scan0 = nullptr;
    UINT_PTR Reserved = 0;

private:
    friend class BitmapLock;

    // The library fills a lock record that begins with the six fields above and goes
    // on with its own lock state, so it is given this whole block, not the fields.
    alignas(16) BYTE m_record[256] = {};
    // The caller's pixels while the stored ones are converted between straight and
    // premultiplied alpha (the library's own lock leaves 32-bit pixels as stored).
    std::vector<ARGB> m_converted;
    UINT m_flags = 0;
    bool m_converting = false;
};

class Image : public LastStatus {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual Image* Clone() const; // the caller owns the copy

    ImageType GetType() const;
    UINT GetWidth() const;
    UINT GetHeight() const;
    ::Gdiplus::PixelFormat GetPixelFormat() const;
    REAL GetHorizontalResolution() const;
    REAL GetVerticalResolution() const;
    Status RotateFlip(RotateFlipType type);
    // The palette of an indexed image: flags (PaletteFlags) and 1 to 256 colours; any
    // other count is refused with InvalidParameter before the library sees it.
    Status SetPalette(UINT flags, std::span<const ARGB> entries);
    // The palette's colours, and its flags into flags; empty when the image has none.
    std::vector<ARGB> GetPalette(UINT* flags = nullptr) const;
    // The first value of an unsigned 16-bit metadata item, or fallback when the image
    // has no such item.
    INT GetPropertyShort(PROPID id, INT fallback) const;

    // Encodes the image with the codec (see ImageCodec.h) into out, which receives
    // exactly the encoded bytes, or nothing on failure. Premultiplied pixels are written
    // with straight alpha, as image files hold them.
    Status Save(std::vector<BYTE>& out, const Guid& encoder) const;

    Flat::GpImage* Native() const { return m_native; }

protected:
    Image() = default;
    Image(Flat::GpImage* native, Status status);
    void SetNative(Flat::GpImage* native, Status status);

    Flat::GpImage* m_native = nullptr;
};

class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, ::Gdiplus::PixelFormat format = PixelFormat32bppARGB);
    // Over the caller's pixel memory, which must outlive the bitmap; nothing is copied.
    Bitmap(INT width, INT height, INT stride, ::Gdiplus::PixelFormat format, BYTE* scan0);

    // A bitmap decoded from encoded bytes (PNG, BMP, JPEG, GIF, TIFF...), which the
    // caller may free at once. Never null: bytes that hold no picture give a bitmap
    // without an image whose status says why.
    static Bitmap* FromMemory(const BYTE* data, size_t size);

    Bitmap* Clone() const override;
    // A new bitmap of the pixels inside rect, in format (PixelFormatDontCare keeps the
    // bitmap's own).
    Bitmap* Clone(const Rect& rect, ::Gdiplus::PixelFormat format) const;
    Bitmap* Clone(INT x, INT y, INT width, INT height, ::Gdiplus::PixelFormat format) const;

    // rect null: the whole bitmap. flags: ImageLockModeRead and/or ImageLockModeWrite.
    Status LockBits(const Rect* rect, UINT flags, ::Gdiplus::PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);

    // Colours in straight alpha, whatever the bitmap stores.
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    Status SetResolution(REAL xdpi, REAL ydpi);

    Flat::GpBitmap* NativeBitmap() const { return static_cast<Flat::GpBitmap*>(m_native); }

private:
    Bitmap(Flat::GpBitmap* native, Status status);
};

} // namespace Gdiplus
