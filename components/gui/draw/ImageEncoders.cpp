/*
 * Turns a format name into a MIME type, the MIME type into an installed encoder, and an image into
 * bytes with that encoder; the way back needs no format. Failures show as -1, empty bytes or a
 * bitmap without an image, not as exceptions of its own.
 */
#include "components/gui/draw/ImageEncoders.h"

#include "platform/gdiplus/ImageCodec.h"

#include <cstdint>

using namespace Gdiplus;

int GetEncoderClsid(std::u16string_view mimeType, Guid* clsid)
{
    UINT count = 0, size = 0;
    if (GetImageEncodersSize(&count, &size) != Ok || count == 0 || size == 0)
        return -1;
    // The byte count is rounded up to whole 8-byte words, so 100 bytes take 13. The block also
    // holds the strings that the entries point to, which is why size and not count decides its
    // length.
    std::vector<uint64_t> block((size + sizeof(uint64_t) - 1) / sizeof(uint64_t)); // aligned for the entries
    auto* encoders = reinterpret_cast<ImageCodecInfo*>(block.data());
    if (GetImageEncoders(count, size, encoders) != Ok)
        return -1;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::u16string_view(encoders[i].MimeType) == mimeType) {
            *clsid = encoders[i].Clsid;
            return int(i);
        }
    }
    return -1;
}

// The comparison is case-sensitive: "jpeg" gives image/jpeg, but "JPEG" falls through to
// image/png.
std::u16string ImageMimeType(const CString& format)
{
    static constexpr std::string_view kNames[] = {"bmp", "jpeg", "gif", "tiff", "png"};
    const std::string_view text(format.GetString(), size_t(format.GetLength()));
    for (std::string_view name : kNames)
        if (text == name)
            return u"image/" + std::u16string(name.begin(), name.end());
    return u"image/png";
}

bool IsNoImageFormat(const CString& format)
{
    return std::string_view(format.GetString(), size_t(format.GetLength())) == "none";
}

std::vector<BYTE> EncodeImage(const Image& image, const CString& format)
{
    std::vector<BYTE> bytes;
    Guid encoder{};
    // The tests run in order: no image, then no encoder, then a failed save. Only the save can
    // have written something, so only there are the bytes cleared.
    if (image.Native() && GetEncoderClsid(ImageMimeType(format), &encoder) >= 0 && image.Save(bytes, encoder) != Ok)
        bytes.clear();
    return bytes;
}

std::unique_ptr<Bitmap> DecodeImage(const BYTE* data, size_t size)
{
    return std::unique_ptr<Bitmap>(Bitmap::FromMemory(data, size));
}

std::unique_ptr<Bitmap> WorkingCopy(const Bitmap* image)
{
    if (!image)
        return nullptr;
    return std::unique_ptr<Bitmap>(
        image->Clone(0, 0, INT(image->GetWidth()), INT(image->GetHeight()), PixelFormat32bppPARGB));
}

bool HasImage(const Bitmap* image)
{
    return image && image->Native() && image->GetWidth() > 0 && image->GetHeight() > 0;
}
