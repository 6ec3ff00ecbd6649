#pragma once
// Colour matrices (5 x 5 floats, row-major, as the drawing library transforms colours):
// one read from a text of 25 numbers, each followed by a comma, and one element of a
// matrix replaced on its way downstream.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Gdiplus.h"

#include <array>

// Input 1: the text, read when a trigger reaches it and when attached (input 0 is not
// read); output 0 the matrix, output 1 whether the text was exactly 25 numbers, each with
// its comma. The numbers read fill the matrix even when the text is invalid; entries the
// text did not reach keep this component's previous numbers (zeros at first). Each
// component parses into a buffer of its own, so parses never mix or race.
class CInstColourMatrix : public CInst {
public:
    using CInst::CInst;

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    Gdiplus::ColorMatrix* R2L_GetColorMatrix(CallId id, int16_t output) override;

    static constexpr int kNumbers = 25;
    using Numbers = std::array<float, kNumbers>;
    // Reads text into numbers (left as they were past the last number read); true when the
    // text is exactly 25 numbers, each followed by a comma (one is added after a last
    // number without), white space anywhere between. Numbers are read in the C locale.
    static bool ParseMatrixText(const char* text, Numbers& numbers);

private:
    void Parse();

    Numbers m_numbers{};
    Gdiplus::ColorMatrix m_matrix = Identity();
    Gdiplus::ColorMatrix m_outMatrix = Identity();
    bool m_valid = false;

    static Gdiplus::ColorMatrix Identity();
};

// Input 0 the matrix, 1 row, 2 column, 3 value: the element (row, column) of the matrix
// from upstream becomes the value when both lie in 0..4; the matrix is changed where it
// came from and answered. Triggers go no further.
class CInstColourMatrixSet : public CInst {
public:
    using CInst::CInst;
    Gdiplus::ColorMatrix* R2L_GetColorMatrix(CallId id, int16_t output) override;
};
