#pragma once
// What a front panel answers about the point under the mouse: the item under it, the
// cursor to show and the tooltip text. The answering component owns the record; callers read it at once.
#include "platform/mfc/CString.h"

#include <cstdint>

struct PanelHitInfo {
    int32_t item = 0;
    int32_t cursor = -1; // -1: none chosen
    CString tooltip;
};
