/*
 * Keeps a copy of the input's bitmap from one sample to the next and stores it with the schematic.
 * The copy is independent of its source, so the output stays the same when the source changes.
 */
#include "components/gui/bitmap/CInstBitmapSH.h"

#include "components/gui/bitmap/BitmapSteps.h"
#include "components/gui/draw/ImageEncoders.h"

namespace {

constexpr int16_t kSourceInput = 0, kSampleInput = 1, kFormatInput = 2;
constexpr int16_t kBitmapOutput = 0, kDoneOutput = 1;

} // namespace

void CInstBitmapSH::L2R_TriggerId(CallId, int16_t input)
{
    if (input != kSampleInput)
        return;
    m_held = WorkingCopy(bitmap_steps::PullBitmap(*this, kSourceInput, NextTriggerId()));
    bitmap_steps::FireFresh(*this, kBitmapOutput);
    bitmap_steps::FireFresh(*this, kDoneOutput);
}

Gdiplus::Bitmap* CInstBitmapSH::R2L_GetBitmap(CallId, int16_t output)
{
    return output == kBitmapOutput ? m_held.get() : nullptr;
}

void CInstBitmapSH::SaveBin(CArchive& ar)
{
    // The format is pulled at the time of saving, so a change of that input needs no new sample.
    const CString format = bitmap_steps::PullString(*this, kFormatInput, NextTriggerId());
    if (!m_held || IsNoImageFormat(format)) {
        ar << BYTE(0);
        return;
    }
    ar << BYTE(1);
    bitmap_steps::SaveImage(ar, m_held.get(), format);
}

void CInstBitmapSH::LoadBin(CArchive& ar, int16_t)
{
    // Dropped first, so that a stored 0 leaves nothing held. Loading fires nothing.
    m_held.reset();
    BYTE flag = 0;
    ar >> flag;
    if (flag != 0)
        m_held = bitmap_steps::LoadImage(ar);
}
