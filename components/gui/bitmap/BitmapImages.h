#pragma once
// The images the bitmap components hold: files read whole, images made at a size the
// library can take, and the drawing of a view chain into an image.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

namespace bitmap_images {

// The widest and tallest image made; more, like a size of 0 or less, gives a failed image.
inline constexpr double kLargestSide = 32767;

// The whole file; empty when it cannot be read or is larger than an image could be.
std::vector<BYTE> ReadFile(const CString& path);
// The bytes written to the path; false when it cannot be written.
bool WriteFile(const CString& path, const std::vector<BYTE>& bytes);
// A transparent ARGB image; a failed one (no image, error status) for a side that is not
// finite, not above 0 or above kLargestSide.
std::unique_ptr<Gdiplus::Bitmap> MakeImage(double width, double height);
// A failed image: what a component holds when it could make none.
std::unique_ptr<Gdiplus::Bitmap> FailedImage();
// Sends the component's View output a draw into the image, with a fresh call id, at the
// zoom, from the origin, without a clip, smoothed; nothing for a failed image.
void DrawViewInto(CInst& component, int16_t viewOutput, Gdiplus::Bitmap& image, float zoom);

} // namespace bitmap_images
