/*
 * Keeps an array of bitmaps that the component owns through raw pointers. A trigger on the store
 * input pulls an index, asks the derived class for an image through TakeStored and puts it in that
 * slot; the clear input empties the array. The two derived classes differ only in their source:
 * one loads a file by path, the other copies a bitmap from its input.
 */
#include "components/gui/bitmap/CInstBitmapArray.h"

#include "base/Files.h"
#include "components/gui/bitmap/BitmapImages.h"
#include "components/gui/bitmap/BitmapSteps.h"
#include "components/gui/draw/ImageEncoders.h"

using namespace Gdiplus;

namespace {

constexpr int16_t kSourceInput = 0, kIndexInput = 1, kStoreInput = 2, kFormatInput = 3, kClearInput = 4;
constexpr int16_t kArrayOutput = 0, kDoneOutput = 1;

} // namespace

CInstBitmapArrayBase::~CInstBitmapArrayBase()
{
    Clear();
}

void CInstBitmapArrayBase::Clear()
{
    for (Bitmap* image : m_images)
        delete image;
    m_images.clear();
}

void CInstBitmapArrayBase::L2R_TriggerId(CallId, int16_t input)
{
    if (input == kClearInput) {
        Clear();
        return;
    }
    if (input != kStoreInput)
        return;
    const int index = bitmap_steps::PullInt(*this, kIndexInput, NextTriggerId());
    if (index < 0 || index > kLargestIndex)
        return;
    // No value leaves the slot as it was, yet both outputs below still fire.
    if (std::optional<Stored> stored = TakeStored()) {
        if (m_images.size() <= size_t(index))
            m_images.resize(size_t(index) + 1, nullptr);
        delete m_images[size_t(index)];
        m_images[size_t(index)] = stored->image.release();
    }
    bitmap_steps::FireFresh(*this, kArrayOutput);
    bitmap_steps::FireFresh(*this, kDoneOutput);
}

BitmapArray* CInstBitmapArrayBase::R2L_GetBitmapArray(CallId, int16_t output)
{
    // Hands out the component's own array, not a copy; the images still belong to the component.
    return output == kArrayOutput ? &m_images : nullptr;
}

void CInstBitmapArrayBase::SaveBin(CArchive& ar)
{
    const CString format = bitmap_steps::PullString(*this, kFormatInput, NextTriggerId());
    const bool none = IsNoImageFormat(format);
    ar << INT(m_images.size());
    for (const Bitmap* image : m_images) {
        // An empty slot still writes its flag, so the number of flags matches the count written
        // before.
        if (!image || none) {
            ar << BYTE(0);
            continue;
        }
        ar << BYTE(1);
        bitmap_steps::SaveImage(ar, image, format);
    }
}

void CInstBitmapArrayBase::LoadBin(CArchive& ar, int16_t)
{
    Clear();
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    // Each entry takes at least its flag byte, so a count above the bytes left can't be genuine.
    ar.CheckCountFits(ULONGLONG(count), sizeof(BYTE));
    for (INT i = 0; i < count; ++i) {
        BYTE flag = 0;
        ar >> flag;
        if (flag != 1)
            continue;
        if (std::unique_ptr<Bitmap> image = bitmap_steps::LoadImage(ar))
            m_images.push_back(image.release());
    }
}

std::optional<CInstBitmapArrayBase::Stored> CInstBitmapArray::TakeStored()
{
    const CString path = bitmap_steps::PullString(*this, kSourceInput, NextTriggerId());
    if (!FileExists(path))
        return std::nullopt;
    const std::vector<BYTE> file = bitmap_images::ReadFile(path);
    const std::unique_ptr<Bitmap> loaded = DecodeImage(file.data(), file.size());
    m_scratch = HasImage(loaded.get()) ? EncodeImage(*loaded, CString("png")) : std::vector<BYTE>();
    return Stored{DecodeImage(m_scratch.data(), m_scratch.size())};
}

std::optional<CInstBitmapArrayBase::Stored> CInstBitmapArray2::TakeStored()
{
    // Unlike a missing file in the other class, this gives a value every time, so the slot's old
    // image is replaced whatever the input held.
    return Stored{WorkingCopy(bitmap_steps::PullBitmap(*this, kSourceInput, NextTriggerId()))};
}
