#pragma once
// Small converters for front-panel drawing and two components that act on drawing state.
// - CInstNoteNameToInt: a note name ("C4", "Bb3", "f#2") to its MIDI note number,
//   computed at its first pull and then at each trigger.
// - CInstPen: a pen of input 0's colour, input 1's width and input 2's dash style, made at
//   every pull; valid until the next pull.
// - CInstPixelToGrid, CInstPixelToGridArea: pixels at zoom 1 to grid units (8 pixels).
// - CInstSetPixel: sets one pixel of input 0's bitmap when input 4 fires.
// - CInstSmooth: in a view chain, switches smoothing (and the text hint) for everything
//   drawn after it and puts the previous setting back afterwards.
#include "engine/modules/CInstViewBase.h"
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <memory>

namespace Gdiplus {
class Pen;
}

class CInstNoteNameToInt final : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void UpdateInputProperties(int16_t input) override;

    // The note number of a name: the letter (C 0 .. B 11), then "#", "b" or an octave
    // digit 0 to 8, then an octave digit; the octave n adds 12 x (n + 1).
    static int NoteNumber(CString name);

private:
    static constexpr CallId kNeverComputed = CallId(-2);

    void Compute();

    int32_t m_value = 0;
    CallId m_lastCallId = kNeverComputed;
};

class CInstPen final : public CInst {
public:
    CInstPen(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPen() override;
    Gdiplus::Pen* R2L_GetPen(CallId id, float zoom, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    std::unique_ptr<Gdiplus::Pen> m_pen;
};

class CInstPixelToGrid final : public CInst {
public:
    using CInst::CInst;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    CallId m_lastCallId = CallId(-2);
};

class CInstPixelToGridArea final : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    CallId m_lastCallId = CallId(-2);
    Gdiplus::RectF m_area{0, 0, 0, 0};
};

class CInstSetPixel final : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

class CInstSmooth final : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* extra) override;
};
