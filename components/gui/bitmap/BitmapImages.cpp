/*
 * Reads and writes whole files, makes bitmaps within a size limit and draws a component's view
 * output into one. Failures come back as an empty vector, false or a failed image, so callers test
 * the result.
 */
#include "components/gui/bitmap/BitmapImages.h"

#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/ImageEncoders.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/mfc/CFile.h"

#include <cmath>

using namespace Gdiplus;

namespace bitmap_images {

namespace {

// A coded image larger than this is refused before it is read.
constexpr ULONGLONG kLargestFile = 0x7FFFFFFF;

} // namespace

std::vector<BYTE> ReadFile(const CString& path)
{
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone))
        return {};
    const ULONGLONG length = file.GetLength();
    if (length > kLargestFile)
        return {};
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    // Cut to what was really read, in case the file shrank after its length was taken. The size
    // limit above keeps the cast to UINT exact.
    bytes.resize(file.Read(bytes.data(), UINT(length)));
    return bytes;
}

bool WriteFile(const CString& path, const std::vector<BYTE>& bytes)
{
    CFile file;
    // Empty data is turned away before the file is opened, since modeCreate would cut an existing
    // file to nothing.
    if (bytes.empty() || !file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite))
        return false;
    try {
        file.Write(bytes.data(), UINT(bytes.size()));
        file.Close();
    } catch (const CFileException&) {
        return false; // a full disk: the caller reports nothing
    }
    return true;
}

std::unique_ptr<Bitmap> FailedImage()
{
    return std::make_unique<Bitmap>(0, 0, PixelFormat32bppARGB);
}

std::unique_ptr<Bitmap> MakeImage(double width, double height)
{
    // The cast below drops fractions, so 99.9 becomes 99, while 0.5 is refused because it would
    // become 0.
    const auto fits = [](double side) { return std::isfinite(side) && side >= 1 && side <= kLargestSide; };
    if (!fits(width) || !fits(height))
        return FailedImage();
    return std::make_unique<Bitmap>(INT(width), INT(height), PixelFormat32bppARGB);
}

void DrawViewInto(CInst& component, int16_t viewOutput, Bitmap& image, float zoom)
{
    CConnectorOut* out = component.GetOutputConnector(viewOutput);
    if (!out || !HasImage(&image))
        return;
    Graphics graphics(&image);
    CGraphicsQualityScope quality(&graphics, false);
    out->L2R_Draw(component.NextTriggerId(), &graphics, zoom, 0, 0, nullptr);
}

} // namespace bitmap_images
