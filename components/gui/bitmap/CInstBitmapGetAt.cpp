/*
 * Copies one array entry into m_copy, which the Bitmap output then lends out. TakeEntry does the
 * pulling and checking for both ways in, OnAttach and the trigger, and they fire only when it
 * returns true.
 */
#include "components/gui/bitmap/CInstBitmapGetAt.h"

#include "components/gui/bitmap/BitmapSteps.h"

namespace {

constexpr int16_t kArrayInput = 0, kIndexInput = 1, kTriggerInput = 2;
constexpr int16_t kBitmapOutput = 0, kDoneOutput = 1;

} // namespace

bool CInstBitmapGetAt::TakeEntry()
{
    const BitmapArray* images = bitmap_steps::PullBitmapArray(*this, kArrayInput, NextTriggerId());
    const int index = bitmap_steps::PullInt(*this, kIndexInput, NextTriggerId());
    // The negative test must come before the cast, which would turn -1 into a huge index. With
    // three entries, 2 is the last index accepted; a null entry counts as nothing to take, and
    // m_copy stays.
    if (!images || index < 0 || size_t(index) >= images->size() || !(*images)[size_t(index)])
        return false;
    m_copy.reset((*images)[size_t(index)]->Clone());
    return true;
}

void CInstBitmapGetAt::OnAttach()
{
    CInst::OnAttach();
    if (!TakeEntry())
        return;
    bitmap_steps::FireFresh(*this, kBitmapOutput);
    bitmap_steps::FireFresh(*this, kDoneOutput);
}

void CInstBitmapGetAt::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != kTriggerInput || !TakeEntry())
        return;
    RenewCallId(&id);
    bitmap_steps::Fire(*this, kBitmapOutput, id);
    bitmap_steps::Fire(*this, kDoneOutput, id);
}

Gdiplus::Bitmap* CInstBitmapGetAt::R2L_GetBitmap(CallId, int16_t output)
{
    return output == kBitmapOutput ? m_copy.get() : nullptr;
}
