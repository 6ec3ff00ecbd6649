#pragma once
// Hides and shows the mouse pointer when input 0 fires: input 0 true shows it, false hides
// it; input 1 set at a hide keeps the pointer's position and puts the pointer back there
// at the next show. One flag for the whole process records whether these components last
// showed the pointer, so that every hide they make is matched by exactly one show and the
// pointer's show count stays balanced however many of them there are.
#include "engine/protocol/CInst.h"

#include <cstdint>

class CInstShowCursor final : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;

    // Whether the pointer is shown as far as these components are concerned.
    static bool IsCursorShown();

private:
    void Show();
    void Hide();

    int32_t m_savedX = 0;
    int32_t m_savedY = 0;
    uint8_t m_restorePosition = 0;
};
