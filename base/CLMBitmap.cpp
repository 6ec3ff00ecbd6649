/*
 * Loads, converts and compares the two images that a pooled bitmap holds. Files and saved PNGs
 * both pass through SetStoredImage, which derives the drawing copy and the size from the stored
 * image; a pasted image goes the other way, its stored image cloned from the drawing. IsEqual
 * looks at the drawing images alone.
 */
#include "base/CLMBitmap.h"

#include "base/BitmapEquality.h"
#include "base/Files.h"

#include "platform/gdiplus/ImageCodec.h"
#include "platform/mfc/CFile.h"

#include <vector>

using namespace Gdiplus;

namespace {

constexpr PROPID kOrientationTag = 0x0112;

// The turn that undoes an orientation tag; RotateNoneFlipNone for any other value.
RotateFlipType TurnFor(int orientation)
{
    // A photo tagged 6 is turned 90 degrees clockwise; 1 means upright and falls to the default.
    switch (orientation) {
    case 2: return RotateNoneFlipX;
    case 3: return Rotate180FlipNone;
    case 4: return Rotate180FlipX;
    case 5: return Rotate90FlipX;
    case 6: return Rotate90FlipNone;
    case 7: return Rotate270FlipX;
    case 8: return Rotate270FlipNone;
    default: return RotateNoneFlipNone;
    }
}

// The whole file; empty when it cannot be read.
std::vector<BYTE> ReadFileBytes(const CString& path)
{
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone))
        return {};
    const ULONGLONG length = file.GetLength();
    // Keeps the length within a signed 32-bit range; a larger file counts as unreadable.
    if (length > 0x7FFFFFFF)
        return {};
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    // Read returns the bytes it got, so a short read shrinks the vector.
    bytes.resize(file.Read(bytes.data(), UINT(length)));
    return bytes;
}

}  // namespace

std::vector<BYTE> EncodePng(const Image& image)
{
    std::vector<BYTE> bytes;
    // Clears whatever a failed save may have written, so empty reliably means failure.
    if (image.Save(bytes, PngCodecId) != Ok)
        bytes.clear();
    return bytes;
}

CLMBitmap::CLMBitmap(Bitmap* drawing) : m_drawing(drawing)
{
    if (m_drawing) {
        m_width = int(m_drawing->GetWidth());
        m_height = int(m_drawing->GetHeight());
    }
}

CLMBitmap::CLMBitmap(const CString& path) : m_name(path)
{
    LoadFromFile();
}

CLMBitmap::~CLMBitmap() = default;

std::unique_ptr<CLMBitmap> CLMBitmap::FromStored(std::unique_ptr<Bitmap> stored)
{
    // The cast picks the Bitmap constructor over the one taking a path.
    auto bitmap = std::make_unique<CLMBitmap>(static_cast<Bitmap*>(nullptr));
    bitmap->SetStoredImage(std::move(stored));
    return bitmap;
}

std::unique_ptr<CLMBitmap> CLMBitmap::FromDrawing(std::unique_ptr<Bitmap> drawing)
{
    if (!drawing || drawing->GetLastStatus() != Ok || drawing->GetWidth() == 0 || drawing->GetHeight() == 0)
        return nullptr;
    // Cloned before release() below empties the pointer.
    std::unique_ptr<Bitmap> stored(
        drawing->Clone(0, 0, INT(drawing->GetWidth()), INT(drawing->GetHeight()), PixelFormat32bppPARGB));
    auto bitmap = std::make_unique<CLMBitmap>(drawing.release());
    bitmap->m_stored = std::move(stored);
    return bitmap;
}

void CLMBitmap::SetStoredImage(std::unique_ptr<Bitmap> stored)
{
    m_stored = std::move(stored);
    m_drawing.reset();
    m_width = m_height = 0;
    // A stored image that failed is kept, but with size 0 and no drawing image, so it equals
    // nothing and CBitmapPool::Save writes it as an empty entry.
    if (!m_stored || m_stored->GetLastStatus() != Ok || m_stored->GetWidth() == 0)
        return;
    m_width = int(m_stored->GetWidth());
    m_height = int(m_stored->GetHeight());
    m_drawing.reset(m_stored->Clone(0, 0, m_width, m_height, PixelFormat32bppPARGB));
}

void CLMBitmap::LoadFromFile()
{
    // When the file has gone, the images already held stay.
    if (!FileExists(m_name))
        return;
    m_drawing.reset();
    const std::vector<BYTE> fileBytes = ReadFileBytes(m_name);
    std::unique_ptr<Bitmap> decoded(Bitmap::FromMemory(fileBytes.data(), fileBytes.size()));
    if (decoded->GetLastStatus() != Ok) {
        m_width = m_height = 0;
        return;
    }
    // The fallback 1 means no turn for an image without the tag.
    decoded->RotateFlip(TurnFor(decoded->GetPropertyShort(kOrientationTag, 1)));
    // Encoded after the turn, so the PNG holds upright pixels and needs no tag later.
    const std::vector<BYTE> png = EncodePng(*decoded);
    SetStoredImage(std::unique_ptr<Bitmap>(Bitmap::FromMemory(png.data(), png.size())));
}

bool CLMBitmap::IsEqual(const CLMBitmap& other) const
{
    return m_drawing && other.m_drawing && BitmapsEqual(m_drawing.get(), other.m_drawing.get());
}
