#pragma once
// Converters between a colour (ARGB) and its channels: as four integers, or as hue (0 to
// 360), saturation and value (0 to 255 each). Values are computed when pulled; triggers
// pass on with their call id.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Gdiplus.h"

// Input 0 Colour; outputs 0..3 alpha, red, green, blue; 0 without a colour. Every trigger
// goes to all four outputs.
class CInstColourToInt : public CInst {
public:
    using CInst::CInst;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// Inputs 0..3 alpha, red, green, blue, each taken modulo 256.
class CInstIntToColour : public CInst {
public:
    using CInst::CInst;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    Gdiplus::ARGB m_output = 0xFF000000;
};

// Input 0 Colour; output 0 the text "hue,saturation,value", outputs 1..3 the three as
// integers; 0 and an empty text without a colour. Every trigger goes to all four outputs.
class CInstColourToHSV : public CInst {
public:
    using CInst::CInst;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    struct HSV {
        int hue, saturation, value;
    };
    static HSV FromColour(Gdiplus::ARGB colour);
};

// Input 0 the text "hue,saturation,value"; while it is not exactly three pieces, inputs
// 1..3 give them as integers. The colour is opaque; saturation and value are not clamped.
class CInstHSVToColour : public CInst {
public:
    using CInst::CInst;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    static Gdiplus::ARGB ToColour(int32_t hue, int32_t saturation, int32_t value);

private:
    Gdiplus::ARGB m_output = 0xFF000000;
};
