#pragma once
// A copy of one entry of a bitmap array. Inputs: 0 Bitmap array, 1 Int index, 2 Trigger.
// Outputs: 0 Bitmap, 1 Trigger. On a trigger (renewed id), and once when attached after
// loading (fresh ids), an entry that is there and not empty replaces the copy and fires
// 0 and 1; otherwise nothing changes and nothing is sent.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Image.h"

#include <memory>

class CInstBitmapGetAt : public CInst {
public:
    using CInst::CInst;

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;

private:
    // false when there was nothing to take.
    bool TakeEntry();

    std::unique_ptr<Gdiplus::Bitmap> m_copy;
};
