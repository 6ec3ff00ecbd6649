#pragma once
// A value source for front panels built in code: every output answers the values a
// test sets, whatever the connector type of the input it is linked to. Free of the test
// framework, so benchmarks build panels with it too.
#include "engine/protocol/CInst.h"
#include "engine/protocol/PointArrayRef.h"
#include "platform/gdiplus/Gdiplus.h"

#include <memory>
#include <optional>
#include <vector>

constexpr int kTestSource = 151; // one output

class CTestValueSource : public CInst {
public:
    using CInst::CInst;

    Gdiplus::RectF* R2L_GetArea(CallId, int16_t) override { return area ? &*area : nullptr; }
    Gdiplus::ARGB* R2L_GetColor(CallId, int16_t) override { return colour ? &*colour : nullptr; }
    Gdiplus::Pen* R2L_GetPen(CallId, float, int16_t) override { return pen.get(); }
    Gdiplus::Font* R2L_GetFont(CallId, float, int16_t) override { return font.get(); }
    Gdiplus::Bitmap* R2L_GetBitmap(CallId, int16_t) override { return bitmap.get(); }
    Gdiplus::ColorMatrix* R2L_GetColorMatrix(CallId, int16_t) override
    {
        return matrix ? &*matrix : nullptr;
    }
    float R2L_GetFloat(CallId, int16_t) override { return number; }
    bool R2L_GetBoolean(CallId, int16_t) override { return number != 0; }
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return values ? &*values : nullptr; }
    PointArrayRef* R2L_GetPointArray(CallId, int16_t) override { return points ? &*points : nullptr; }
    int R2L_GetInt(CallId, int16_t) override { return int(number); }
    CString R2L_GetString(CallId, int16_t) override { return text; }

    std::optional<Gdiplus::RectF> area;
    std::optional<Gdiplus::ARGB> colour;
    std::unique_ptr<Gdiplus::Pen> pen;
    std::unique_ptr<Gdiplus::Font> font;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    std::optional<Gdiplus::ColorMatrix> matrix;
    std::optional<std::vector<float>> values;
    std::optional<PointArrayRef> points;
    float number = 0;
    CString text;
};
