/*
 * Pulls the image, path and format in that order on a trigger, then encodes the image and writes
 * it out. The done output tells that the attempt is over, not that a file exists.
 */
#include "components/gui/bitmap/CInstBitmapSave.h"

#include "base/Files.h"
#include "components/gui/bitmap/BitmapImages.h"
#include "components/gui/bitmap/BitmapSteps.h"
#include "components/gui/draw/ImageEncoders.h"

namespace {

constexpr int16_t kBitmapInput = 0, kPathInput = 1, kSaveInput = 2, kFormatInput = 3;
constexpr int16_t kDoneOutput = 0;

} // namespace

void CInstBitmapSave::L2R_TriggerId(CallId, int16_t input)
{
    if (input != kSaveInput)
        return;
    Gdiplus::Bitmap* image = bitmap_steps::PullBitmap(*this, kBitmapInput, NextTriggerId());
    if (!image)
        return;
    const CString path = bitmap_steps::PullString(*this, kPathInput, NextTriggerId());
    const CString format = bitmap_steps::PullString(*this, kFormatInput, NextTriggerId());
    // The folders must exist before the write. They are made even for a failed image, which writes
    // no file but still fires.
    CreateFolderTree(GetPathFolder(path));
    if (HasImage(image))
        bitmap_images::WriteFile(path, EncodeImage(*image, format));
    bitmap_steps::FireFresh(*this, kDoneOutput);
}
