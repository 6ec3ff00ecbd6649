#pragma once
// Steps the bitmap components share: pulling their inputs, firing outputs, and the stored
// image record (uint32 length, then that many bytes of a coded image).
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CArchive.h"

#include <memory>

namespace bitmap_steps {

// What the input gives now; null (0, empty) without a link or a value.
Gdiplus::Bitmap* PullBitmap(CInst& component, int16_t input, CallId id);
BitmapArray* PullBitmapArray(CInst& component, int16_t input, CallId id);
CString PullString(CInst& component, int16_t input, CallId id);
int PullInt(CInst& component, int16_t input, CallId id);
float PullFloat(CInst& component, int16_t input, CallId id);
bool IsLinked(CInst& component, int16_t input);

void Fire(CInst& component, int16_t output, CallId id);
void FireFresh(CInst& component, int16_t output);

// The image coded in the format (length 0 for none or a failed image).
void SaveImage(CArchive& ar, const Gdiplus::Bitmap* image, const CString& format);
// The length is checked against what the archive holds before anything is allocated;
// null for length 0, a failed bitmap for bytes that hold no image.
std::unique_ptr<Gdiplus::Bitmap> LoadImage(CArchive& ar);

} // namespace bitmap_steps
