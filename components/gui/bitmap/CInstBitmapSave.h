#pragma once
// Writes a bitmap to a file. Inputs: 0 Bitmap, 1 String path, 2 Trigger, 3 String format.
// Output: 0 Trigger. A trigger with a bitmap makes the path's folders, writes the image in
// the format and fires 0, also when the write failed (nothing is reported).
#include "engine/protocol/CInst.h"

class CInstBitmapSave : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
};
