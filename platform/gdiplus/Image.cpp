/*
 * Holds a native GDI+ image, reads its properties, and loads, copies and encodes bitmaps. An Image
 * owns its native handle and disposes it in the destructor; Bitmap adds creation and pixel access
 * on the same handle. Encoded data goes in and out through ImageStream, while area copies and
 * pixel locks go through BitmapLock. Factories and clones return a new object even on failure, so
 * callers check its status rather than the pointer.
 */
#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/BitmapLock.h"
#include "platform/gdiplus/ImageStream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Gdiplus {

Image::Image(Flat::GpImage* native, Status status) : m_native(native)
{
    Record(status);
}

Image::~Image()
{
    if (m_native)
        Flat::GdipDisposeImage(m_native);
}

// Lets a derived constructor hand over a handle it made in its own body. The previous handle isn't
// disposed, so this may be called only while none is held.
void Image::SetNative(Flat::GpImage* native, Status status)
{
    m_native = native;
    Record(status);
}

Image* Image::Clone() const
{
    Flat::GpImage* clone = nullptr;
    Status status = Record(Flat::GdipCloneImage(m_native, &clone));
    return new Image(clone, status);
}

ImageType Image::GetType() const
{
    ImageType type = ImageTypeUnknown;
    Record(Flat::GdipGetImageType(m_native, &type));
    return type;
}

UINT Image::GetWidth() const
{
    // 0 is what callers get if the library writes no width; the getters below start from such
    // neutral values too.
    UINT width = 0;
    Record(Flat::GdipGetImageWidth(m_native, &width));
    return width;
}

UINT Image::GetHeight() const
{
    UINT height = 0;
    Record(Flat::GdipGetImageHeight(m_native, &height));
    return height;
}

PixelFormat Image::GetPixelFormat() const
{
    PixelFormat format = PixelFormatUndefined;
    Record(Flat::GdipGetImagePixelFormat(m_native, &format));
    return format;
}

REAL Image::GetHorizontalResolution() const
{
    REAL resolution = 0;
    Record(Flat::GdipGetImageHorizontalResolution(m_native, &resolution));
    return resolution;
}

REAL Image::GetVerticalResolution() const
{
    REAL resolution = 0;
    Record(Flat::GdipGetImageVerticalResolution(m_native, &resolution));
    return resolution;
}

Status Image::RotateFlip(RotateFlipType type)
{
    return Record(Flat::GdipImageRotateFlip(m_native, type));
}

namespace {

constexpr size_t kMaxPaletteEntries = 256;
// The words of a palette record before its colours: flags and count.
constexpr size_t kPaletteHeaderWords = 2;
// SetPalette and GetPalette view an array of words as a ColorPalette, which works only if the
// colours start right after two words and take one word each.
static_assert(sizeof(ARGB) == sizeof(UINT) && offsetof(ColorPalette, Entries) == kPaletteHeaderWords * sizeof(UINT));

} // namespace

// Packs flags, count and colours into one record: 2 entries make 4 words, the colours at words 2
// and 3. An empty palette or one above 256 entries is refused before the library is called.
Status Image::SetPalette(UINT flags, std::span<const ARGB> entries)
{
    if (!m_native || entries.empty() || entries.size() > kMaxPaletteEntries)
        return Record(InvalidParameter);
    // The record in words, so that it is aligned as the library reads it.
    std::vector<UINT> record(kPaletteHeaderWords + entries.size());
    record[0] = flags;
    record[1] = UINT(entries.size());
    std::copy(entries.begin(), entries.end(), record.begin() + kPaletteHeaderWords);
    return Record(Flat::GdipSetImagePalette(m_native, reinterpret_cast<const ColorPalette*>(record.data())));
}

std::vector<ARGB> Image::GetPalette(UINT* flags) const
{
    INT size = 0;
    // Cleared first, so that every early return leaves a defined value.
    if (flags)
        *flags = 0;
    if (!m_native || Record(Flat::GdipGetImagePaletteSize(m_native, &size)) != Ok ||
        size < INT(kPaletteHeaderWords * sizeof(UINT)))
        return {};
    // Rounded up to whole words, so the buffer is never shorter than size. A size of 1032 bytes
    // gives 258 words: the header and 256 colours.
    std::vector<UINT> record((size_t(size) + sizeof(UINT) - 1) / sizeof(UINT));
    if (Record(Flat::GdipGetImagePalette(m_native, reinterpret_cast<ColorPalette*>(record.data()), size)) != Ok)
        return {};
    // The count comes from the library's record; capping it at the words after the header keeps
    // the copy inside the buffer.
    const size_t count = std::min<size_t>(record[1], record.size() - kPaletteHeaderWords);
    if (flags)
        *flags = record[0];
    return std::vector<ARGB>(record.begin() + kPaletteHeaderWords, record.begin() + kPaletteHeaderWords + count);
}

// Failures give fallback and aren't recorded, so asking for a property the image lacks leaves the
// last status alone.
INT Image::GetPropertyShort(PROPID id, INT fallback) const
{
    UINT size = 0;
    if (!m_native || Flat::GdipGetPropertyItemSize(m_native, id, &size) != Ok ||
        size < sizeof(PropertyItem))
        return fallback;
    // The library puts the item and the data its value points to in this one block, hence the size
    // asked for beforehand. The value has to be copied out before the block is freed.
    std::vector<BYTE> block(size);
    auto* item = reinterpret_cast<PropertyItem*>(block.data());
    if (Flat::GdipGetPropertyItem(m_native, id, size, item) != Ok || item->type != 3 ||
        item->length < sizeof(WORD) || !item->value)
        return fallback;
    WORD value = 0;
    // Copied by bytes, as value needn't be aligned for a WORD. Only the first value is read, and
    // it is unsigned: 0xFFFF gives 65535, not -1.
    std::memcpy(&value, item->value, sizeof value);
    return INT(value);
}

// out is emptied first, so old contents never survive a call, even one on an image without a
// handle.
Status Image::Save(std::vector<BYTE>& out, const Guid& encoder) const
{
    out.clear();
    if (!m_native)
        return Record(InvalidParameter);
    if (GetPixelFormat() != PixelFormat32bppPARGB)
        return Record(ImageStream::Save(m_native, encoder, out));

    // The library's encoders write the stored values as they are, so premultiplied
    // pixels go through a straight copy.
    Flat::GpBitmap* straight = nullptr;
    Rect all(0, 0, INT(GetWidth()), INT(GetHeight()));
    // Converting to 32bppARGB divides the colours by alpha: a half-transparent red stored as alpha
    // 128, red 128 becomes alpha 128, red 255.
    Status status = BitmapLock::CloneArea(static_cast<Flat::GpBitmap*>(m_native), all,
                                          PixelFormat32bppARGB, &straight);
    if (status == Ok)
        status = ImageStream::Save(straight, encoder, out);
    // The copy belongs to this method and is disposed whether or not the encoding succeeded.
    if (straight)
        Flat::GdipDisposeImage(straight);
    return Record(status);
}

// With stride 0 and no scan0, the library allocates the pixels itself.
Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    Flat::GpBitmap* native = nullptr;
    Status status = Flat::GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &native);
    SetNative(native, status);
}

// The library uses scan0 in place and doesn't copy it, so the caller's buffer must outlive the
// bitmap. stride is the distance in bytes between rows.
Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0)
{
    Flat::GpBitmap* native = nullptr;
    Status status = Flat::GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &native);
    SetNative(native, status);
}

Bitmap::Bitmap(Flat::GpBitmap* native, Status status) : Image(native, status) {}

Bitmap* Bitmap::FromMemory(const BYTE* data, size_t size)
{
    Flat::GpImage* image = nullptr;
    Status status = ImageStream::Load(data, size, &image);
    ImageType type = ImageTypeUnknown;
    // An image of another type, such as a metafile, would make the cast to GpBitmap below wrong.
    // It is disposed here and its pointer cleared, so the returned Bitmap holds no handle, only
    // UnknownImageFormat.
    if (status == Ok && (Flat::GdipGetImageType(image, &type) != Ok || type != ImageTypeBitmap)) {
        Flat::GdipDisposeImage(image);
        image = nullptr;
        status = UnknownImageFormat;
    }
    return new Bitmap(static_cast<Flat::GpBitmap*>(image), status);
}

Bitmap* Bitmap::Clone() const
{
    Flat::GpImage* clone = nullptr;
    Status status = Record(Flat::GdipCloneImage(m_native, &clone));
    return new Bitmap(static_cast<Flat::GpBitmap*>(clone), status);
}

// Copies only rect, converted to format. The status is recorded here as well as in the new bitmap.
Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const
{
    Flat::GpBitmap* clone = nullptr;
    Status status = m_native ? BitmapLock::CloneArea(NativeBitmap(), rect, format, &clone)
                             : InvalidParameter;
    return new Bitmap(clone, Record(status));
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) const
{
    return Clone(Rect(x, y, width, height), format);
}

// Each successful lock needs an UnlockBits with the same data; until then, data describes the
// pixels the caller may access.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    return Record(BitmapLock::Lock(NativeBitmap(), rect, flags, format, data));
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    return Record(BitmapLock::Unlock(NativeBitmap(), data));
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!color)
        return Record(InvalidParameter);
    ARGB argb = 0;
    Status status = Record(Flat::GdipBitmapGetPixel(NativeBitmap(), x, y, &argb));
    // color keeps its old value if the read fails, for instance at a point outside the bitmap.
    if (status == Ok)
        color->SetValue(argb);
    return status;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    return Record(Flat::GdipBitmapSetPixel(NativeBitmap(), x, y, color.GetValue()));
}

// Changes only the stored dots per inch, not the pixels, and so the size at which the image is
// drawn at a point.
Status Bitmap::SetResolution(REAL xdpi, REAL ydpi)
{
    return Record(Flat::GdipBitmapSetResolution(NativeBitmap(), xdpi, ydpi));
}

} // namespace Gdiplus
