#pragma once
// Image formats by name, the installed encoders by MIME type, and images to and from
// bytes. Bytes are coded in memory (the library's stream saving does not work), and a
// premultiplied image is written with straight values.
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The class id and position of the first image encoder whose MIME type is exactly the
// text; -1, with the id left as it was, when there is none.
int GetEncoderClsid(std::u16string_view mimeType, Gdiplus::Guid* clsid);

// "image/" and the name for the exact names bmp, jpeg, gif, tiff and png; "image/png"
// for any other text.
std::u16string ImageMimeType(const CString& format);
// The bitmap arrays and the sample and hold store nothing for "none" (exactly).
bool IsNoImageFormat(const CString& format);

// The image coded in the named format; empty when there is no image or no encoder.
std::vector<BYTE> EncodeImage(const Gdiplus::Image& image, const CString& format);
// A bitmap decoded from the bytes; a failed one (error status, zero size) when they hold
// no image. Never null; it keeps nothing of the bytes.
std::unique_ptr<Gdiplus::Bitmap> DecodeImage(const BYTE* data, size_t size);
// The whole image in premultiplied ARGB, for fast drawing; null for null.
std::unique_ptr<Gdiplus::Bitmap> WorkingCopy(const Gdiplus::Bitmap* image);
// Whether the bitmap holds an image (status Ok and a size).
bool HasImage(const Gdiplus::Bitmap* image);
